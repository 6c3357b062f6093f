#pragma once

#include <string>

namespace engine {

class AudioSource;

// Where the sound of playing sources goes. The AudioSystem decides when a source starts and
// stops and counts its time; a backend only makes it audible, so it never changes what the
// game sees. A source is identified by its address, which stays the same while it plays.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A clip that loaded data names (a sound description, a source), told as the data loads,
    // with a scene or level: whatever it needs before it can be heard is made ready now, not
    // when a source starts it in the middle of play. A resource path, as AudioClip's.
    virtual void PrepareClip(const std::string& /*resourcePath*/) {}
    // `source` starts its clip from the beginning with its current settings.
    virtual void Start(const AudioSource& source) = 0;
    // `source` stops; also called when a playing source is switched off or destroyed.
    virtual void Stop(const AudioSource& source) = 0;
    // Once a frame for each playing source, after its time was counted: volume, pitch and
    // looping may have changed.
    virtual void Update(const AudioSource& source) = 0;
    // Silences the whole output or brings it back; sources go on playing unheard, so the
    // game's timing is the same either way.
    virtual void SetMuted(bool /*muted*/) {}
};

}  // namespace engine
