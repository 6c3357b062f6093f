#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// Plays one clip. Whether a source is playing, and how far into its clip it is, is counted by
// the AudioSystem on simulated time, so a run gives the same answers with the silent backend
// and with a sound device. A source that is not active and enabled does not play: Play is
// then ignored, and a playing source stops when it is switched off.
class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    // Starts the source whenever it becomes active and enabled. It is looked at the end of
    // that frame, so a source built from data or set up right after being added starts too.
    bool playAtStart = false;
    float volume = 1.0f;
    float pitch = 1.0f;

    // Starts the clip from its beginning (again, if it was playing). Nothing without a clip.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip while playing.
    double playbackTime() const { return playbackTime_; }

private:
    friend class AudioSystem;
    bool playing_ = false;
    double playbackTime_ = 0.0;
};

}  // namespace engine
