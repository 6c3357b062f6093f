#pragma once

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Ostrale::Core::UI {

// Shows on an upgrade button whether the player can pay for it: a button the balance does
// not reach is dimmed and its price turns red, so a refused press explains itself before it
// happens. It only looks at the balance and the price; buying stays with the UpgradeManager.
class UpgradeAffordability : public engine::Behaviour {
public:
    bool isKickPower = false;  // which of the two prices this button shows
    engine::Handle<engine::Image> background;
    engine::Handle<engine::Text> priceText;
    glm::vec4 affordableColor{1.0f};
    glm::vec4 tooDearColor{1.0f};
    glm::vec4 priceColor{1.0f};
    glm::vec4 tooDearPriceColor{1.0f};

    static void Reflect(engine::TypeBuilder<UpgradeAffordability>& type);

    void OnLateTick() override;

    // -1 before the first look, then whether the last look found the upgrade affordable.
    int shownAffordable() const { return shown_; }

private:
    int shown_ = -1;
};

}  // namespace Ostrale::Core::UI
