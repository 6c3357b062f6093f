/*
 * Waits, then loops a sequence of local rotations held in _sequence.
 */
#include "gameplay/HammerAnim.h"

#include "engine/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"

void HammerAnim::OnFirstFrame() {
    CallLater("Startx", punchTime);
}

void HammerAnim::Startx() {
    engine::TweenSystem& tweens = engine::Tweens(engine());
    // One cycle lasts 2.7 seconds: 1.5 waiting, 0.5 down, 0.2 held and 0.5 back up.
    _sequence = tweens.NewSequence(*this)
                    .ThenWait(1.5f)
                    .Then(tweens.TurnLocalTo(object(), {0.0f, 0.0f, 0.0f}, 0.5f).WithEase(engine::Ease::InExpo))
                    .ThenWait(0.2f)
                    .Then(tweens.TurnLocalTo(object(), {-90.0f, 0.0f, 0.0f}, 0.5f).WithEase(engine::Ease::Linear))
                    .RepeatForever();
}

void HammerAnim::Reflect(engine::TypeBuilder<HammerAnim>& type) {
    // CallLater finds Startx by this name, so the two strings must stay equal.
    ENGINE_FIELDS(type, punchTime).Operation("Startx", &HammerAnim::Startx);
}

ENGINE_REFLECT(HammerAnim, "HammerAnim") {
    HammerAnim::Reflect(type);
}
