#pragma once

#include <SDL.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {
class Engine;
}

namespace engine::platform {

// Plays audio sources on the default SDL sound device, mixing their WAV clips (loaded once and
// kept as 16-bit samples at their own rate and channel count) with each source's volume, pitch
// and looping. The mixer resamples as it reads: converting a clip up front to the device's
// stereo rate would keep four times its samples (a 22,050 Hz mono music loop played at 48 kHz),
// and the converter asks for a work buffer of some 11 MB for a music loop.
class SdlAudioBackend : public AudioBackend {
public:
    // Null, with the reason, when no sound device can be opened.
    static std::unique_ptr<SdlAudioBackend> Open(Engine& engine, std::string& reason);
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override;

    // Loads the clip, so that a source starting it in play reads no file.
    void PrepareClip(const std::string& resourcePath) override;
    void Start(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Update(const AudioSource& source) override;
    void SetMuted(bool muted) override { muted_.store(muted); }

    int playingVoices() const;

private:
    // Interleaved 16-bit samples, one or two channels, at the clip's own rate.
    struct Clip {
        std::vector<Sint16> samples;
        int channels = 1;
        double rate = 48000.0;
        std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    };
    struct Voice {
        const AudioSource* source;
        const Clip* clip;
        double position;  // in the clip's frames, fractional as the rates differ or under pitch
        float volume;
        float pitch;
        bool loop;
    };

    explicit SdlAudioBackend(Engine& engine);
    bool OpenDevice(std::string& reason);
    static void Fill(void* self, Uint8* stream, int bytes);
    void Mix(float* out, int frames);
    const Clip* LoadClip(const std::string& resourcePath);

    Engine* engine_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec deviceFormat_{};
    bool audioStarted_ = false;
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;  // null: failed, warned once
    std::atomic<bool> muted_{false};  // read by the device thread
    std::vector<Voice> voices_;  // shared with the device thread under the device lock
};

}  // namespace engine::platform
