/*
 * Starts an endless pair of rotations on the first frame, held in _sequence.
 */
#include "gameplay/Obs5.h"

#include "engine/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"

void Obs5::OnFirstFrame() {
    engine::TweenSystem& tweens = engine::Tweens(engine());
    // The first second turns to 40 degrees, the next crosses 80 degrees to -40.
    _sequence = tweens.NewSequence(*this)
                    .Then(tweens.TurnLocalTo(object(), {0.0f, 0.0f, 40.0f}, 1.0f).WithEase(engine::Ease::InOutQuint))
                    .Then(tweens.TurnLocalTo(object(), {0.0f, 0.0f, -40.0f}, 1.0f).WithEase(engine::Ease::InOutQuint))
                    .RepeatForever();
}

ENGINE_REFLECT(Obs5, "Obs5") {}
