/*
 * Starts an endless out-and-back move on the first frame, held in _sequence.
 */
#include "gameplay/SpearAnim.h"

#include "engine/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"

void SpearAnim::OnFirstFrame() {
    engine::TweenSystem& tweens = engine::Tweens(engine());
    // One cycle lasts 3 seconds: 2 waiting, 0.3 out to 0.11, 0.2 held and 0.5 back.
    _sequence =
        tweens.NewSequence(*this)
            .ThenWait(2.0f)
            .Then(tweens.MoveLocalAxisTo(object(), engine::Axis::Z, 0.11f, 0.3f).WithEase(engine::Ease::InCubic))
            .ThenWait(0.2f)
            .Then(tweens.MoveLocalAxisTo(object(), engine::Axis::Z, 0.0f, 0.5f).WithEase(engine::Ease::Linear))
            .RepeatForever();
}

ENGINE_REFLECT(SpearAnim, "SpearAnim") {}
