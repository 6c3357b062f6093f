/*
 * Maps a tween's progress t to an eased fraction of the way. ApplyEase settles the two ends first,
 * so the helpers see only t strictly between 0 and 1, then picks the curve. The polynomial curves
 * share In, Out and InOut and differ only in the exponent; nothing here keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/EnumNames.h"
#include "engine/PortableMath.h"

namespace engine {

// Data files name a curve (an effect's pull, say) as it is written here.
ENGINE_ENUM_NAMES(Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
                  "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint",
                  "InOutQuint", "InExpo", "OutExpo", "InOutExpo");

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

float Power(float t, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) result *= t;
    return result;
}

float In(int exponent, float t) {
    return Power(t, exponent);
}
// In's curve turned half round, measured back from the end: with exponent 2 and t = 0.25 this
// gives 1 - 0.75 * 0.75 = 0.4375, where In gives 0.0625.
float Out(int exponent, float t) {
    return 1.0f - Power(1.0f - t, exponent);
}
float InOut(int exponent, float t) {
    // The factor 2^(exponent - 1) makes the halves meet at 0.5: with exponent 3 this side tends to
    // 4 * 0.125 = 0.5, and the other starts at 1 - 1 / 2 = 0.5.
    if (t < 0.5f) return Power(2.0f, exponent - 1) * Power(t, exponent);
    return 1.0f - Power(-2.0f * t + 2.0f, exponent) / 2.0f;
}

float InExpo(float t) {
    return portable::Exp2(10.0f * t - 10.0f);
}
float OutExpo(float t) {
    return 1.0f - portable::Exp2(-10.0f * t);
}
float InOutExpo(float t) {
    // At t = 0.5 the exponent is 0 in both branches, so each gives 0.5 and the curve has no jump.
    if (t < 0.5f) return portable::Exp2(20.0f * t - 10.0f) / 2.0f;
    return (2.0f - portable::Exp2(-20.0f * t + 10.0f)) / 2.0f;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    // The ends are exact for every curve (the exponential ones would miss them by about 1e-3),
    // so a tween lands precisely on its target. NaN counts as the start.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - portable::Cos(t * kHalfPi);
        case Ease::OutSine:
            return portable::Sin(t * kHalfPi);
        case Ease::InOutSine:
            return (1.0f - portable::Cos(t * 2.0f * kHalfPi)) / 2.0f;
        case Ease::InQuad:
            return In(2, t);
        case Ease::OutQuad:
            return Out(2, t);
        case Ease::InOutQuad:
            return InOut(2, t);
        case Ease::InCubic:
            return In(3, t);
        case Ease::OutCubic:
            return Out(3, t);
        case Ease::InOutCubic:
            return InOut(3, t);
        case Ease::InQuart:
            return In(4, t);
        case Ease::OutQuart:
            return Out(4, t);
        case Ease::InOutQuart:
            return InOut(4, t);
        case Ease::InQuint:
            return In(5, t);
        case Ease::OutQuint:
            return Out(5, t);
        case Ease::InOutQuint:
            return InOut(5, t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
    }
    // Reached by a value that no case names, which then moves linearly.
    return t;
}

}  // namespace engine
