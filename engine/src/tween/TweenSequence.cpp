/*
 * The handle for a sequence, which forwards to TweenSystem and does nothing without a system. The
 * Then calls place a step at the current end of the timeline, the Insert calls at a given time.
 * All steps must be added before the sequence first plays.
 */
#include "engine/tween/TweenSequence.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

bool TweenSequence::running() const {
    return system_ && system_->FindLive(id_);
}

// The tween's delay and passes must be set beforehand, as they fix its span on the timeline. The
// time passed is ignored because the flag asks for the end.
TweenSequence& TweenSequence::Then(Tween tween) {
    if (system_) system_->AddToSequence(id_, 0.0f, true, tween.id());
    return *this;
}

// Only lengthens the timeline: after a 1 second tween, a wait of 2 makes the next Then start at 3.
TweenSequence& TweenSequence::ThenWait(float seconds) {
    if (system_) system_->AddWait(id_, seconds);
    return *this;
}

TweenSequence& TweenSequence::ThenCall(std::function<void()> callback) {
    if (system_) system_->AddCall(id_, 0.0f, true, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertAt(float seconds, Tween tween) {
    if (system_) system_->AddToSequence(id_, seconds, false, tween.id());
    return *this;
}

TweenSequence& TweenSequence::InsertCallAt(float seconds, std::function<void()> callback) {
    if (system_) system_->AddCall(id_, seconds, false, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::WithDelay(float seconds) {
    if (system_) system_->ConfigureDelay(id_, seconds);
    return *this;
}

TweenSequence& TweenSequence::WithEase(Ease ease) {
    if (system_) system_->ConfigureEase(id_, ease);
    return *this;
}

TweenSequence& TweenSequence::Repeat(int passes) {
    if (system_) system_->ConfigurePasses(id_, passes < 1 ? 1 : passes);
    return *this;
}

TweenSequence& TweenSequence::RepeatForever() {
    if (system_) system_->ConfigurePasses(id_, -1);
    return *this;
}

TweenSequence& TweenSequence::OnProgress(std::function<void()> callback) {
    if (system_) system_->ConfigureProgress(id_, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::OnFinish(std::function<void()> callback) {
    if (system_) system_->ConfigureFinish(id_, std::move(callback));
    return *this;
}

void TweenSequence::Finish() {
    if (system_) system_->Finish(id_);
}

void TweenSequence::Stop() {
    if (system_) system_->Stop(id_);
}

// The length of one pass, without the sequence's own delay or its repeats.
float TweenSequence::length() const {
    return system_ ? system_->SequenceLength(id_) : 0.0f;
}

}  // namespace engine
