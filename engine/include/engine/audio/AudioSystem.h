#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Handle.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"

namespace engine {

// Runs the engine's audio sources. Playing time is counted on unscaled time, as sound goes
// on while the game clock is paused or slowed; a clip that is not looping stops once its
// length has played at the source's pitch. Sources that became active and enabled during a
// frame start at its end when they are marked to play at start; the system hears of them from
// the component index.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);

    void AfterLateTick() override;
    void OnSceneUnloading() override;

    // Replaces the backend (the window brings a device); null restores the silent one.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // The player's sound switch: everything plays on, unheard, while muted.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

    // Told of every clip loaded data names (see AudioBackend::PrepareClip); a backend set later
    // hears of them all.
    void PrepareClip(const std::string& resourcePath);

    void Play(AudioSource& source);
    void Stop(AudioSource& source);
private:
    void SourceJoined(AudioSource& source);
    void SourceLeft(AudioSource& source);
    void StartWaiting();
    void AdvancePlaying(double seconds);

    std::unique_ptr<AudioBackend> backend_;
    bool muted_ = false;
    std::set<std::string, std::less<>> preparedClips_;
    std::vector<Handle<AudioSource>> playing_;
    std::vector<Handle<AudioSource>> waitingToStart_;
    std::vector<Handle<AudioSource>> startScratch_;
    std::size_t activeSources_ = 0;
};

}  // namespace engine
