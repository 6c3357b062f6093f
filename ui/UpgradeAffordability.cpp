/*
 * Polls the UpgradeManager late in the frame, so a balance or price changed by any route is
 * noticed without an event.
 */
#include "ui/UpgradeAffordability.h"

#include "engine/TypeRegistry.h"
#include "ui/UpgradeManager.h"

namespace Ostrale::Core::UI {

// Two integer comparisons a frame; the colours change only when the answer does.
void UpgradeAffordability::OnLateTick() {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    if (!upgrades) return;
    const int price = isKickPower ? upgrades->kickPowerCoin : upgrades->startNumberCoin;
    // A balance equal to the price is enough, the same test the purchases use: 50 coins reach a
    // price of 50, 49 do not.
    const int affordable = upgrades->myCoin >= price ? 1 : 0;
    // The initial -1 equals neither answer, so the first look sets the colours.
    if (affordable == shown_) return;
    shown_ = affordable;
    if (background) background->color = affordable ? affordableColor : tooDearColor;
    if (priceText) priceText->color = affordable ? priceColor : tooDearPriceColor;
}

void UpgradeAffordability::Reflect(engine::TypeBuilder<UpgradeAffordability>& type) {
    ENGINE_FIELDS(type, isKickPower, background, priceText, affordableColor, tooDearColor, priceColor,
                  tooDearPriceColor);
}

}  // namespace Ostrale::Core::UI

ENGINE_REFLECT(Ostrale::Core::UI::UpgradeAffordability, "UpgradeAffordability") {
    Ostrale::Core::UI::UpgradeAffordability::Reflect(type);
}
