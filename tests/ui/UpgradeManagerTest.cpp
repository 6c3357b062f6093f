#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "core/PrefsBrain.h"
#include "engine/PreferencesStore.h"
#include "engine/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/SceneLook.h"
#include "engine/ui/UIRect.h"
#include "gameplay/CharacterScript.h"
#include "gameplay/ParticleAttraction.h"
#include "ui/UpgradeManager.h"

namespace {

const char* const kCoin = "UI/Default/CoinCounter/CoinText";
const char* const kStartCard = "UI/MainMenu/Shop/StartNumberButton";
const char* const kKickCard = "UI/MainMenu/Shop/KickPowerButton";

}  // namespace

class UpgradeManagerTest : public UITest {
protected:
    // The object is looked up at each call, so a loop that loads the scene again does not keep a
    // reference from an earlier case.
    UpgradeManager& upgrades() { return UpgradeManager::Require(); }
    CharacterScript& player() { return CharacterScript::Require(); }
    bool upgradeEffectPlayed() { return player().upgradeParicle->isPlaying(); }
    // The shop texts: coins, start number, next, its price, kick power, next, its price.
    std::vector<std::string> ShopTexts() {
        // The order is part of the contract: the expected tables match by position, and the
        // purchase test reads the coins from index 0.
        return {TextAt(kCoin),
                TextAt(std::string(kStartCard) + "/StartNumberText"),
                TextAt(std::string(kStartCard) + "/NextStartNumberText"),
                TextAt(std::string(kStartCard) + "/StartNumberCoinText"),
                TextAt(std::string(kKickCard) + "/KickPowerText"),
                TextAt(std::string(kKickCard) + "/NextKickPowerText"),
                TextAt(std::string(kKickCard) + "/KickPowerCoinText")};
    }
    bool Shown(const char* panel) { return Find(panel).activeSelf(); }
    // The value the preferences file holds, as a later run would read it.
    int SavedInt(const std::string& key) {
        // A second store opened on the same file sees what has reached the disk, not what the
        // running engine still holds in memory. A missing key gives -1, which cannot be confused
        // with a balance of 0.
        engine::PreferencesStore saved(engine().preferences().File());
        return saved.HasKey(key) ? saved.GetInt(key) : -1;
    }
    using Texts = std::vector<std::string>;
};

// What the player's creation loads, for a fresh install, for stored groups that lost a key and
// for damaged values.
TEST_F(UpgradeManagerTest, LoadsStoredStateWithItsDefaults) {
    struct Case {
        const char* name;
        void (*store)(engine::PreferencesStore&);
        Texts texts;
        int playerNumber;
        float kickLength;
        bool damaged;  // warned of
    };
    const Case cases[] = {
        {"fresh install", [](engine::PreferencesStore&) {},
         {"50", "1", "2", "30", "x3.2", "x3.4", "50"}, 1, 7.5f, false},
        {"start number without its price",
         [](engine::PreferencesStore& p) {
             p.SetInt("myCoin", 12);
             p.SetInt("startNumber", 4);
         },
         {"12", "4", "5", "0", "x3.2", "x3.4", "50"}, 4, 7.5f, false},
        {"kick power without price and length", [](engine::PreferencesStore& p) { p.SetFloat("kickPower", 3.6f); },
         {"50", "1", "2", "30", "x3.6", "x3.8", "0"}, 1, 0.0f, false},
        {"price without its start number", [](engine::PreferencesStore& p) { p.SetInt("startNumberCoin", 90); },
         {"50", "1", "2", "30", "x3.2", "x3.4", "50"}, 1, 7.5f, false},
        // A damaged save: a value of another kind, or one no purchase leads to, plays as a fresh
        // game's (with a warning); the keys beside it keep their saved values.
        {"negative kick power",
         [](engine::PreferencesStore& p) {
             p.SetFloat("kickPower", -3.2f);
             p.SetInt("kickPowerCoin", 70);
             p.SetFloat("kickLength", 15.0f);
         },
         {"50", "1", "2", "30", "x3.2", "x3.4", "70"}, 1, 15.0f, true},
        {"kick power saved as text", [](engine::PreferencesStore& p) { p.SetString("kickPower", "3.6"); },
         {"50", "1", "2", "30", "x3.2", "x3.4", "0"}, 1, 0.0f, true},
        {"start number 0",
         [](engine::PreferencesStore& p) {
             p.SetInt("startNumber", 0);
             p.SetInt("startNumberCoin", 35);
         },
         {"50", "1", "2", "35", "x3.2", "x3.4", "50"}, 1, 7.5f, true},
        {"start number saved as a fraction", [](engine::PreferencesStore& p) { p.SetFloat("startNumber", 4.0f); },
         {"50", "1", "2", "0", "x3.2", "x3.4", "50"}, 1, 7.5f, true},
    };
    for (const Case& c : cases) {
        FreshInstall();
        c.store(engine().preferences());
        LoadUIScene();
        EXPECT_EQ(ShopTexts(), c.texts) << c.name;
        EXPECT_EQ(std::count_if(warnings_.begin(), warnings_.end(),
                                [](const std::string& w) { return w.find("playing a fresh game's value") != std::string::npos; }),
                  c.damaged ? 1 : 0)
            << c.name;
        EXPECT_EQ(player().Number(), c.playerNumber) << c.name;
        EXPECT_FLOAT_EQ(upgrades().kickLength, c.kickLength) << c.name;
        EXPECT_TRUE(upgrades().numberScript.Valid()) << c.name;
    }
}

TEST_F(UpgradeManagerTest, CreationFixesTheFrameRatePolicy) {
    LoadUIScene();
    EXPECT_EQ(engine().time().vSyncCount, 0);
    EXPECT_EQ(engine().time().targetFrameRate, 30);
    EXPECT_FALSE(engine().System<engine::Input>().multiTouch());
}

// The shop buttons of the shipped UI, pressed twice from a fresh install: the first purchase
// goes through, the second is refused (20 < 35; 0 < 60).
TEST_F(UpgradeManagerTest, PurchasesFromAFreshInstall) {
    struct Case {
        const char* button;
        Texts after;
        int playerNumber;
        float kickLength;
        int savedCoin;  // -1: not on disk yet
    };
    // Start number: 50 - 30 leaves 20, the number goes to 2 and the price to 35. Kick power: 50 -
    // 50 leaves 0, the power goes to x3.4, the price to 60 and the length from 7.5 to 15. The kick
    // purchase leaves the new balance in memory without writing the file, hence -1.
    const Case cases[] = {
        {kStartCard, {"20", "2", "3", "35", "x3.2", "x3.4", "50"}, 2, 7.5f, 20},
        {kKickCard, {"0", "1", "2", "30", "x3.4", "x3.6", "60"}, 1, 15.0f, -1},
    };
    for (const Case& c : cases) {
        FreshInstall();
        LoadUIScene();
        // The effect is silenced first, so that finding it playing afterwards can be put down to
        // the click.
        player().upgradeParicle->Stop();
        player().upgradeParicle->Clear();
        ASSERT_TRUE(Click(c.button)) << c.button;
        EXPECT_TRUE(upgradeEffectPlayed()) << c.button;
        // Click also has to succeed for the refused purchase: the button still responds, and the
        // refusal shows in the unchanged state.
        ASSERT_TRUE(Click(c.button)) << c.button;
        EXPECT_EQ(ShopTexts(), c.after) << c.button;
        EXPECT_EQ(player().Number(), c.playerNumber) << c.button;
        EXPECT_FLOAT_EQ(upgrades().kickLength, c.kickLength) << c.button;
        EXPECT_EQ(SavedInt("myCoin"), c.savedCoin) << c.button;
        EXPECT_EQ(engine().preferences().GetInt("myCoin"), std::stoi(c.after[0])) << c.button;
    }
    // These read what the last case left behind, so the kick power case must stay at the end of
    // the table.
    EXPECT_FLOAT_EQ(engine().preferences().GetFloat("kickPower"), 3.4f);
    EXPECT_EQ(engine().preferences().GetInt("kickPowerCoin"), 60);
    EXPECT_FLOAT_EQ(engine().preferences().GetFloat("kickLength"), 15.0f);
}

// A balance equal to the price buys; one coin less changes nothing at all, effect included.
TEST_F(UpgradeManagerTest, PurchaseNeedsTheWholePrice) {
    struct Case {
        const char* button;
        int coins;
        bool bought;
    };
    const Case cases[] = {
        {kStartCard, 30, true}, {kStartCard, 29, false}, {kKickCard, 50, true}, {kKickCard, 49, false}};
    for (const Case& c : cases) {
        FreshInstall();
        engine().preferences().SetInt("myCoin", c.coins);
        LoadUIScene();
        player().upgradeParicle->Stop();
        player().upgradeParicle->Clear();
        // Taken after loading, because the texts depend on the balance stored for this case.
        const Texts before = ShopTexts();
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(upgradeEffectPlayed(), c.bought) << c.button << " " << c.coins;
        // The coins of a successful case equal the price, so nothing may remain.
        EXPECT_EQ(upgrades().myCoin, c.bought ? 0 : c.coins) << c.button << " " << c.coins;
        if (!c.bought) {
            EXPECT_EQ(ShopTexts(), before) << c.button;
        }
    }
}

// The reward is kick power times the number at the win, paid with the report 3 s later; the
// win panel then shows the end number, the kick power and the new balance. A balance near
// the top of the int range saturates instead of wrapping.
TEST_F(UpgradeManagerTest, WinPaysTheRewardWithTheReport) {
    struct Case {
        int coins;
        int number;
        Texts winPanel;
        int balance;
    };
    const Case cases[] = {
        {50, 15, {"15", "x3.2", "98"}, 98},
        {INT_MAX - 10, 15, {"15", "x3.2", std::to_string(INT_MAX)}, INT_MAX},
        {50, INT_MAX, {std::to_string(INT_MAX), "x3.2", std::to_string(INT_MAX)}, INT_MAX},
    };
    for (const Case& c : cases) {
        FreshInstall();
        engine().preferences().SetInt("myCoin", c.coins);
        LoadUIScene();
        player().SetNumber(c.number);
        player().endNumberValue = c.number;
        upgrades().GetWinLevel();
        Steps(29, 0.1f);
        EXPECT_EQ(upgrades().myCoin, c.coins);
        EXPECT_FALSE(Shown("UI/Success"));
        Steps(2, 0.1f);
        EXPECT_TRUE(Shown("UI/Success"));
        EXPECT_EQ((Texts{TextAt("UI/Success/Card/WinPanelStartNumber"), TextAt("UI/Success/Card/WinPanelKickPower"),
                         TextAt("UI/Success/Card/WinPanelCoinText")}),
                  c.winPanel);
        EXPECT_EQ(TextAt(kCoin), std::to_string(c.balance));
        EXPECT_EQ(engine().preferences().GetInt("myCoin"), c.balance);
    }
}

TEST_F(UpgradeManagerTest, FailReportsAfterTwoAndAHalfSecondsWithoutPaying) {
    LoadUIScene();
    upgrades().GetFailLevel();
    // 2.4 s, then 2.6 s, on either side of the delay.
    Steps(24, 0.1f);
    EXPECT_FALSE(Shown("UI/Fail"));
    Steps(2, 0.1f);
    EXPECT_TRUE(Shown("UI/Fail"));
    EXPECT_EQ(TextAt(kCoin), "50");
    // The 50 shown is the default of a fresh install. A missing key proves that losing neither
    // paid nor stored a balance.
    EXPECT_FALSE(engine().preferences().HasKey("myCoin"));
}

// Three shipped skyboxes cycle by level number; a negative stored number still picks one.
TEST_F(UpgradeManagerTest, SkyboxCyclesByLevelNumber) {
    LoadUIScene();
    ASSERT_EQ(upgrades().skyBoxMat.size(), 3u);
    // The entry is the level modulo 3. In C++ -1 % 3 is -1, which is no index, so the expected
    // entry for level -1 is the wrapped value 2.
    const std::pair<int, std::size_t> cases[] = {{1, 1}, {2, 2}, {3, 0}, {4, 1}, {-1, 2}};
    for (const auto& [level, entry] : cases) {
        Ostrale::Core::PrefsBrain::Require().SetLevelNumber(level);
        // The level changes after the scene has loaded, so the choice has to be made again by
        // hand.
        upgrades().SetSkyBoxMaterials();
        EXPECT_EQ(engine().System<engine::SceneLook>().skybox(), upgrades().skyBoxMat[entry]) << level;
    }
}

// The coins burst from the win panel's balance, under the canvas, aimed at the coin counter.
// The whole burst (its radius round the start) lies over the figure, clear of the COINS label
// beside it: the balance is left-aligned, so a start left of its pivot is on the label.
TEST_F(UpgradeManagerTest, CoinParticleFliesFromTheWinPanelToTheCounter) {
    LoadUIScene();
    engine::SceneObject& canvas = Find("UI");
    const std::size_t childrenBefore = canvas.children().size();
    ASSERT_TRUE(engine::CallOperation(upgrades(), "GetCoinParticle", engine::Argument{}));
    ASSERT_EQ(canvas.children().size(), childrenBefore + 1);
    engine::SceneObject& copy = *canvas.children().back();
    const float radius = copy.FindComponentInChildren<engine::ParticleEmitter>()->shapeRadius;
    const engine::SceneObject& balance = Find("UI/Success/Card/WinPanelCoinText");
    const engine::SceneObject& label = Find("UI/Success/Card/WinPanelCoinTextLabel");
    const engine::UIRect& labelRect = *label.FindComponent<engine::UIRect>();
    const float labelRight = label.position().x + (1.0f - labelRect.pivot.x) * labelRect.size().x;
    const float figureLeft = balance.position().x;  // pivot at the left edge, left-aligned text
    EXPECT_GT(copy.position().x - radius, std::max(labelRight, figureLeft - 1.0f));
    const float digitWidth = 0.7f * balance.FindComponent<engine::Text>()->fontSize;  // the font's digits, a little over
    EXPECT_LT(copy.position().x + radius, figureLeft + 3 * digitWidth) << "past a three-digit figure";
    EXPECT_NEAR(copy.position().y, balance.position().y, 1e-3f);
    const glm::vec3 target = copy.FindComponentInChildren<ParticleAttraction>()->Target;
    EXPECT_NEAR(target.x, Find(kCoin).position().x, 1e-3f);
    EXPECT_NEAR(target.y, Find(kCoin).position().y, 1e-3f);
}
