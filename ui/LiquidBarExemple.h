#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "ui/LiquidBar.h"

// Drives a list of liquid bars from one value (a UI control can be wired to UpdateBarsValue)
// and shows that value in hundredths.
class LiquidBarExemple : public engine::Behaviour {
public:
    std::vector<engine::Handle<LiquidBar>> bars;
    engine::Handle<engine::Text> amountText;

    void UpdateBarsValue(float value);
};
