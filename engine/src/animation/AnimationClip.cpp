/*
 * Checks an animation clip whose fields have been filled in, works out its length if none was
 * given and puts its events in time order. OnLoaded runs CheckCurve on each curve first, as the
 * later steps rely on every curve having keys in increasing time. Each check sets the context's
 * field before it fails, so the error points at the exact curve, key or event.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/TypeRegistry.h"

ENGINE_REFLECT(engine::AnimationClip, "AnimationClip") {
    ENGINE_FIELDS(type, length, loop, curves, events);
}

namespace engine {

namespace {
std::string Indexed(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// to_string gives six decimals, so trailing zeros go first and then a bare point: 1.5 gives
// "1.500000" and then "1.5 s", 10 gives "10." and then "10 s". The point keeps the zeros of whole
// numbers from being trimmed.
std::string Seconds(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text + " s";
}
}  // namespace

void AnimationClip::OnLoaded(ReadContext& context) {
    if (length < 0.0f) {
        context.field = "length";
        context.Fail("a clip cannot last less than nothing");
    }
    float last = 0.0f;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        CheckCurve(context, i);
        // CheckCurve has refused empty curves and unordered keys, so back() exists and is the
        // curve's latest key.
        last = std::max(last, curves[i].keys.back().time);
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        context.field = Indexed("events", i) + ".time";
        if (events[i].time < 0.0f) context.Fail("an event cannot come before the clip starts");
        last = std::max(last, events[i].time);
    }
    // Zero counts as "not given": keys ending at 1.2 and an event at 1.5 make a clip of 1.5
    // seconds. If everything sits at time 0, the length stays 0 and the next check fails.
    if (length == 0.0f) length = last;
    if (length <= 0.0f) {
        context.field = "length";
        context.Fail("the clip has no length: give \"length\" or keys or events after time 0");
    }
    // These limits can only be broken when the length was given, since a derived one is already
    // the latest time.
    for (std::size_t i = 0; i < curves.size(); ++i)
        if (curves[i].keys.back().time > length) {
            context.field = Indexed("curves", i) + ".keys";
            context.Fail("a key at " + Seconds(curves[i].keys.back().time) +
                         " lies beyond the clip's length of " + Seconds(length));
        }
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].time > length) {
            context.field = Indexed("events", i) + ".time";
            context.Fail("the event at " + Seconds(events[i].time) + " lies beyond the clip's length of " +
                         Seconds(length));
        }
    // A copy of an event left in by mistake runs its operation twice (a kick that pays its
    // coins twice): one event at a time for an operation and argument is all a clip needs.
    for (std::size_t i = 0; i < events.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (events[j].time == events[i].time && events[j].operation == events[i].operation &&
                events[j].argument == events[i].argument) {
                context.field = Indexed("events", i);
                context.Fail("the same event as " + Indexed("events", j) + " ('" + events[i].operation + "' at " +
                             Seconds(events[i].time) + "): it would run twice");
            }
    // Sorted after the checks so that the indices in their messages match the order in the data.
    // The stable sort keeps events at the same time in the order they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    context.field.clear();
}

void AnimationClip::CheckCurve(ReadContext& context, std::size_t index) {
    const AnimationCurve& curve = curves[index];
    const std::string where = Indexed("curves", index);
    context.field = where + ".property";
    const int property = static_cast<int>(curve.property);
    // Active has to stay the last enumerator: one added after it would be refused here.
    if (property < 0 || property > static_cast<int>(AnimatedProperty::Active))
        context.Fail("the property is Position, Rotation, Scale or Active");
    context.field = where + ".keys";
    if (curve.keys.empty()) context.Fail("a curve needs at least one key");
    const bool wantsFlag = curve.property == AnimatedProperty::Active;
    for (std::size_t k = 0; k < curve.keys.size(); ++k) {
        const AnimationKey& key = curve.keys[k];
        context.field = where + "." + Indexed("keys", k);
        // Flags and number lists can't be mixed in a curve: every key must hold the kind its
        // property needs.
        if (key.isFlag != wantsFlag)
            context.Fail(wantsFlag ? "the active flag takes true or false"
                                   : "the value is a list of three numbers");
        if (key.time < 0.0f) context.Fail("a key cannot come before the clip starts");
        // Equal times are refused as well, so neighbouring keys are always a positive time apart:
        // 0, 0.5, 0.5 fails at keys[2].
        if (k > 0 && key.time <= curve.keys[k - 1].time)
            context.Fail("keys must come in increasing time: " + Seconds(key.time) + " follows " +
                         Seconds(curve.keys[k - 1].time));
    }
}

}  // namespace engine
