#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine)
    : EngineSystem(engine), backend_(std::make_unique<SilentAudioBackend>()) {
    engine.componentWatchers().Watch<AudioSource, &AudioSystem::SourceJoined, &AudioSystem::SourceLeft>(*this);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    for (auto& handle : playing_)
        if (AudioSource* source = handle.Get()) backend_->Stop(*source);
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    backend_->SetMuted(muted_);
    for (const std::string& clip : preparedClips_) backend_->PrepareClip(clip);
    for (auto& handle : playing_)
        if (AudioSource* source = handle.Get()) backend_->Start(*source);
}

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    backend_->SetMuted(muted);
}

void AudioSystem::Play(AudioSource& source) {
    if (!source.clip || !source.isActiveAndEnabled()) return;
    if (source.playing_)
        backend_->Stop(source);
    else
        playing_.emplace_back(&source);
    source.playing_ = true;
    source.playbackTime_ = 0.0;
    backend_->Start(source);
}

void AudioSystem::Stop(AudioSource& source) {
    if (!source.playing_) return;
    source.playing_ = false;
    source.playbackTime_ = 0.0;
    backend_->Stop(source);
    std::erase(playing_, Handle<AudioSource>(&source));
}

void AudioSystem::SourceJoined(AudioSource& source) {
    // Only sources that are on play or wait, so with room for all of them a sound started in
    // the middle of play (the reward's coins over the win's fanfare) allocates nothing. Sources
    // come on with the objects that carry them, when a scene or level is built.
    ++activeSources_;
    playing_.reserve(activeSources_);
    waitingToStart_.reserve(activeSources_);
    startScratch_.reserve(activeSources_);
    waitingToStart_.emplace_back(&source);
}

void AudioSystem::PrepareClip(const std::string& resourcePath) {
    if (!preparedClips_.insert(resourcePath).second) return;
    backend_->PrepareClip(resourcePath);
}

void AudioSystem::SourceLeft(AudioSource& source) {
    --activeSources_;
    Stop(source);
    std::erase(waitingToStart_, Handle<AudioSource>(&source));
}

void AudioSystem::AfterLateTick() {
    AdvancePlaying(engine().time().unscaledDeltaTime());
    StartWaiting();
}

void AudioSystem::StartWaiting() {
    // Sources of a scene that is still being built wait until it is the loaded one. Play may
    // not add to the waiting list, but the due ones are moved out first all the same.
    const Scene* loaded = &engine().scene();
    for (auto& handle : waitingToStart_)
        if (handle && &handle->object().scene() == loaded) startScratch_.push_back(handle);
    std::erase_if(waitingToStart_, [loaded](const Handle<AudioSource>& handle) {
        return !handle || &handle->object().scene() == loaded;
    });
    for (auto& handle : startScratch_)
        if (AudioSource* source = handle.Get(); source && source->playAtStart && !source->playing_)
            Play(*source);
    startScratch_.clear();
}

void AudioSystem::AdvancePlaying(double seconds) {
    std::erase_if(playing_, [](const Handle<AudioSource>& handle) { return !handle; });
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        AudioSource& source = *playing_[i];
        // A negative pitch plays backwards, at the same speed.
        source.playbackTime_ += seconds * std::abs(static_cast<double>(source.pitch));
        const double length = source.clip.length;
        if (source.playbackTime_ >= length) {
            if (source.loop) {
                source.playbackTime_ = length > 0.0 ? std::fmod(source.playbackTime_, length) : 0.0;
            } else {
                source.playing_ = false;
                source.playbackTime_ = 0.0;
                backend_->Stop(source);
                continue;
            }
        }
        backend_->Update(source);
    }
    std::erase_if(playing_,
                  [](const Handle<AudioSource>& handle) { return !handle || !handle->isPlaying(); });
}

// Only the outgoing scene's sources stop: the incoming one is already built and its sources
// may be waiting to start.
void AudioSystem::OnSceneUnloading() {
    const Scene* outgoing = &engine().scene();
    auto inOutgoing = [outgoing](const Handle<AudioSource>& handle) {
        return !handle || &handle->object().scene() == outgoing;
    };
    for (auto& handle : playing_)
        if (AudioSource* source = handle.Get(); source && inOutgoing(handle)) {
            source->playing_ = false;
            source->playbackTime_ = 0.0;
            backend_->Stop(*source);
        }
    std::erase_if(playing_, inOutgoing);
    std::erase_if(waitingToStart_, inOutgoing);
}

}  // namespace engine
