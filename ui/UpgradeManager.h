#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class NumberScript;

namespace engine {
template <class T>
class TypeBuilder;
}

// The game's economy: the coin balance, the two upgrades coins buy and their prices, the texts
// that show them, and the pauses before the game brain hears that a level was won or lost. It
// also picks the level's skybox, fixes the frame-rate policy at creation, and holds the
// boss-fight panel and bars that the fight drives.
//
// The numbers come from the preferences store; the player loads them at its creation
// (LoadSavedState does it in one call), before it refreshes the texts.
class UpgradeManager : public Ostrale::Helpers::Singleton<UpgradeManager> {
public:
    static constexpr const char* KEY_MYCOIN = "myCoin";
    static constexpr const char* KEY_STARTNUMBER = "startNumber";
    static constexpr const char* KEY_STARTNUMBERCOIN = "startNumberCoin";
    static constexpr const char* KEY_KICKPOWER = "kickPower";
    static constexpr const char* KEY_KICKPOWERCOIN = "kickPowerCoin";
    static constexpr const char* KEY_KICKLENGTH = "kickLength";

    static constexpr int kDefaultCoin = 50;
    static constexpr int kDefaultStartNumber = 1;
    static constexpr int kDefaultStartNumberCoin = 30;
    static constexpr float kDefaultKickPower = 3.2f;
    static constexpr int kDefaultKickPowerCoin = 50;
    static constexpr float kDefaultKickLength = 7.5f;

    engine::Handle<engine::Text> startNumberText;
    engine::Handle<engine::Text> nextStartNumberText;
    engine::Handle<engine::Text> startNumberCoinText;
    engine::Handle<engine::Text> kickPowerText;
    engine::Handle<engine::Text> kickPowerCoinText;
    engine::Handle<engine::Text> nextKickPowerText;
    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::Text> winPanelCoinText;
    engine::Handle<engine::Text> winPanelKickPower;
    engine::Handle<engine::Text> winPanelStartNumber;
    int myCoin = 0;
    int startNumber = 0;
    int startNumberCoin = 0;
    int kickPowerCoin = 0;
    float kickPower = 0.0f;
    engine::Handle<NumberScript> numberScript;
    engine::Handle<engine::SceneObject> bossFightUI;
    engine::Handle<engine::Image> tapBar;
    engine::Handle<engine::Image> playerHealthBar;
    engine::Handle<engine::Image> enemyHealthBar;
    float kickLength = kDefaultKickLength;
    std::vector<std::shared_ptr<engine::Material>> skyBoxMat;
    engine::TemplateRef coinParticle;
    // A purchase's coins: they leave the balance for the card bought at once, where the win
    // panel's reward blooms over the panel before it flies to the balance.
    engine::TemplateRef purchaseCoinParticle;
    engine::Handle<engine::SceneObject> gameCanvas;

    // Reads the persisted economy into the fields and gives the player's number the start
    // number (1 when none is stored). The player calls it at its creation.
    void LoadSavedState(NumberScript& playerNumber);

    void SetSkyBoxMaterials();
    void SetStarNumberText();
    void SetKickPowerText();
    // The level is lost: 2.5 s of game time later the coin text is refreshed and the game brain
    // is told.
    void GetFailLevel();

    // The two shop buttons; a purchase the balance cannot cover does nothing.
    void CalculateStartNumber();
    void CalculateKickPower();
    // The level is won (the enemy calls it once, during its knock-back): the reward is fixed
    // now and paid 3 s of game time later, when the game brain is told.
    void GetWinLevel();

    static void Reflect(engine::TypeBuilder<UpgradeManager>& type);

    void OnCreate() override;
    void OnDestroyed() override;
    // Builds the win panel's and a purchase's coin effects ahead (when the panel or a level is
    // built, and again after a purchase used one), so the frame the panel opens in makes no
    // objects.
    void PrepareCoinParticle();

private:
    void WarnDamaged(const char* key, const char* expected) const;
    // Reached only by name, from an animation event on the win panel.
    void GetCoinParticle();
};
