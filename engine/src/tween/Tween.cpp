/*
 * A small handle of a system pointer and an id that forwards to TweenSystem. Without a system the
 * calls do nothing, and the setters return the handle itself so they can be chained. Settings have
 * to be made before the tween first plays.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

bool Tween::running() const {
    return system_ && system_->FindLive(id_);
}

Tween& Tween::WithDelay(float seconds) {
    if (system_) system_->ConfigureDelay(id_, seconds);
    return *this;
}

Tween& Tween::WithEase(Ease ease) {
    if (system_) system_->ConfigureEase(id_, ease);
    return *this;
}

Tween& Tween::Repeat(int passes) {
    // Counts below 1 become 1, which keeps -1 free to mean endless.
    if (system_) system_->ConfigurePasses(id_, passes < 1 ? 1 : passes);
    return *this;
}

Tween& Tween::RepeatForever() {
    if (system_) system_->ConfigurePasses(id_, -1);
    return *this;
}

Tween& Tween::OnProgress(std::function<void()> callback) {
    if (system_) system_->ConfigureProgress(id_, std::move(callback));
    return *this;
}

Tween& Tween::OnFinish(std::function<void()> callback) {
    if (system_) system_->ConfigureFinish(id_, std::move(callback));
    return *this;
}

void Tween::Finish() {
    if (system_) system_->Finish(id_);
}

void Tween::Stop() {
    if (system_) system_->Stop(id_);
}

}  // namespace engine
