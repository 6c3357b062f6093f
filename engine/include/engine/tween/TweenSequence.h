#pragma once

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"

namespace engine {

class TweenSystem;

// Game code's handle to a sequence: tweens, waits and calls laid out on one timeline and
// played as a unit. Like Tween, it is a plain value that reads as not running once the
// sequence ended.
//
// The timeline is built in the statement that creates the sequence: once it has started
// playing (at the next frame of tweens) its content is fixed and further additions are
// refused. The ease of a sequence applies to its whole timeline, so under an out-sine ease a
// call placed at 2.6 s of a 3.6 s timeline runs after about 1.85 s of game time. With
// several passes every pass restarts: the tweens return to the start values they took when
// they first played, then the timeline plays again from its beginning.
class TweenSequence {
public:
    TweenSequence() = default;

    bool running() const;

    // Places the tween (one that has not started and is in no other sequence) at the end of
    // the timeline; it then belongs to the sequence. Its delay and passes count in its length.
    TweenSequence& Then(Tween tween);
    TweenSequence& ThenWait(float seconds);
    TweenSequence& ThenCall(std::function<void()> callback);
    // Places the tween at `seconds` on the timeline, overlapping whatever is there.
    TweenSequence& InsertAt(float seconds, Tween tween);
    TweenSequence& InsertCallAt(float seconds, std::function<void()> callback);

    TweenSequence& WithDelay(float seconds);
    TweenSequence& WithEase(Ease ease);
    TweenSequence& Repeat(int passes);
    TweenSequence& RepeatForever();
    TweenSequence& OnProgress(std::function<void()> callback);
    TweenSequence& OnFinish(std::function<void()> callback);

    // Plays the rest of the current pass at once, in timeline order (its calls run, its
    // tweens land on their end values), then runs the finish callback. Safe from inside the
    // sequence's own callbacks.
    void Finish();
    void Stop();

    // The length of one pass of the timeline, in seconds.
    float length() const;
    TweenId id() const { return id_; }

private:
    friend class TweenSystem;
    TweenSequence(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

    TweenSystem* system_ = nullptr;
    TweenId id_;
};

}  // namespace engine
