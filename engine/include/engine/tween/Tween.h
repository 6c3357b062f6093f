#pragma once

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace engine {

class TweenSystem;

// Game code's handle to one tween, returned by the TweenSystem's MoveTo, TurnTo, ValueTo and
// the rest. It is a plain value (an id and a generation), safe to keep after the tween ended:
// it then reads as not running and every call on it does nothing. A default-made handle
// refers to nothing.
//
// Configure a tween in the statement that creates it: it starts playing at the next frame
// of tweens, and its start value is taken then (after its delay), not at creation.
class Tween {
public:
    Tween() = default;

    // Waiting for its delay or playing, and its owner is alive.
    bool running() const;

    Tween& WithDelay(float seconds);
    Tween& WithEase(Ease ease);
    // Plays `passes` times (at least once), each pass restarting from the start value taken
    // when the tween first played.
    Tween& Repeat(int passes);
    Tween& RepeatForever();
    // Runs after every frame in which the tween moved, once its delay has passed.
    Tween& OnProgress(std::function<void()> callback);
    // Runs once, when the tween reaches its end or is finished early.
    Tween& OnFinish(std::function<void()> callback);

    // Jumps to the end value and runs the finish callback (an endless tween ends after the
    // current pass). Safe from inside the tween's own callbacks; does nothing to a tween that
    // was added to a sequence, which belongs to that sequence.
    void Finish();
    // Ends the tween where it is; no callback of it runs again.
    void Stop();

    TweenId id() const { return id_; }

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

    TweenSystem* system_ = nullptr;
    TweenId id_;
};

}  // namespace engine
