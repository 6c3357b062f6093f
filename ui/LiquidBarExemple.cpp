#include "ui/LiquidBarExemple.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/TypeRegistry.h"

namespace {

// Hundredths brought to the nearest integer, a tie going to the even one (the default rounding
// mode of nearbyint), written without a fraction. A value too large for plain digits keeps its
// exponent form, and a rounded negative zero reads as 0.
std::string Hundredths(float value) {
    const float rounded = std::nearbyint(value * 100.0f);
    if (std::isnan(rounded)) return "NaN";
    if (std::isinf(rounded)) return rounded > 0 ? "Infinity" : "-Infinity";
    if (rounded == 0.0f) return "0";
    char buffer[64];
    if (std::fabs(rounded) < 1e15f)
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(rounded));
    else
        std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(rounded));
    return buffer;
}

}  // namespace

void LiquidBarExemple::UpdateBarsValue(float value) {
    for (const engine::Handle<LiquidBar>& bar : bars)
        if (bar) bar->targetFillAmount = value;
    if (amountText) amountText->text = Hundredths(value);
}

ENGINE_REFLECT(LiquidBarExemple, "LiquidBarExemple") {
    ENGINE_FIELDS(type, bars, amountText).Operation("UpdateBarsValue", &LiquidBarExemple::UpdateBarsValue);
}
