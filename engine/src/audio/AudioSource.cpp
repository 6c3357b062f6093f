/*
 * Forwards play and stop requests to the AudioSystem, which owns the list of playing sources, and
 * registers the source's fields and both operations for reflection.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioSource::Play() {
    engine().System<AudioSystem>().Play(*this);
}

void AudioSource::Stop() {
    // A source that is not playing needs no system lookup.
    if (playing_) engine().System<AudioSystem>().Stop(*this);
}


ENGINE_REFLECT(AudioSource, "AudioSource") {
    ENGINE_FIELDS(type, clip, loop, playAtStart, volume, pitch)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

}  // namespace engine
