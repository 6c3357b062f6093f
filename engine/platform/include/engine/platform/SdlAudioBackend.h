#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {
class Engine;
}

namespace engine::platform {

// Plays audio sources on the default SDL sound device, mixing their WAV clips with each
// source's volume, pitch and looping. A clip of 16-bit PCM in one or two channels (every one
// the game ships) is streamed: its file is opened once and stays open, and the mixer reads it
// as it plays in blocks of a few thousand frames, each playing voice into a block of its own
// (one mapping for all of them, made when the device opens, whose pages come in as voices use
// them), so no start, no loop point and no clip held whole costs memory. Any other clip is
// loaded once and kept as 16-bit samples at its own rate and channel count. The mixer
// resamples as it reads:
// converting a clip up front to the device's stereo rate would keep four times its samples (a
// 22,050 Hz mono music loop played at 48 kHz), and the converter asks for a work buffer of
// some 11 MB for a music loop.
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
    // Interleaved 16-bit samples, one or two channels, at the clip's own rate: held whole, or
    // read from the open file (streamed) where its sound data starts.
    struct Clip {
        std::vector<Sint16> samples;
        int channels = 1;
        double rate = 48000.0;
        std::size_t frameCount = 0;
        int file = -1;
        std::uint64_t dataOffset = 0;
        bool streamed() const { return file >= 0; }
        std::size_t frames() const { return frameCount; }
    };
    static constexpr std::size_t kBlockFrames = 2048;
    // A streamed voice's window on its clip: frames [first, first + count) of it.
    struct Stream {
        Sint16* block = nullptr;  // 2 * kBlockFrames samples in blocks_
        const Clip* clip = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct Voice {
        const AudioSource* source;
        const Clip* clip;
        double position;  // in the clip's frames, fractional as the rates differ or under pitch
        float volume;
        float pitch;
        bool loop;
        int stream;  // the voice's block when its clip is streamed, else -1
    };

    explicit SdlAudioBackend(Engine& engine);
    bool OpenDevice(std::string& reason);
    static void Fill(void* self, Uint8* stream, int bytes);
    void Mix(float* out, int frames);
    // The samples of frame `index` of the voice's clip (one per channel), read into the
    // voice's block first when the clip is streamed and the frame is not in it.
    const Sint16* FrameAt(const Voice& voice, std::size_t index);
    int FreeStream() const;
    const Clip* LoadClip(const std::string& resourcePath);
    static std::unique_ptr<Clip> OpenStreamed(const std::string& file);

    Engine* engine_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec deviceFormat_{};
    bool audioStarted_ = false;
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;  // null: failed, warned once
    std::atomic<bool> muted_{false};  // read by the device thread
    std::vector<Voice> voices_;  // shared with the device thread under the device lock
    std::unique_ptr<Sint16[]> blocks_;  // the streams' blocks, left uninitialised
    std::vector<Stream> streams_;  // one for each voice
};

}  // namespace engine::platform
