#include "UIFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/UIRect.h"
#include "gameplay/GameFeedback.h"
#include "gameplay/ParticleAttraction.h"
#include "ui/ButtonLook.h"
#include "ui/UpgradeAffordability.h"

namespace {

using UIFeedbackTest = UITest;

constexpr const char* kStartCard = "UI/MainMenu/Shop/StartNumberButton";
constexpr const char* kKickCard = "UI/MainMenu/Shop/KickPowerButton";

// A button the balance does not reach says so before it is pressed, and changes back the
// moment the balance reaches the price again.
TEST_F(UIFeedbackTest, UpgradeButtonsShowWhetherTheBalancePays) {
    FreshInstall();
    LoadUIScene();
    auto shows = [&](const char* card) {
        return Find(card).FindComponent<Ostrale::Core::UI::UpgradeAffordability>()->shownAffordable();
    };
    // 50 coins from a fresh install: both prices (30 and 50) are within reach.
    EXPECT_EQ(shows(kStartCard), 1);
    EXPECT_EQ(shows(kKickCard), 1);
    ASSERT_TRUE(Click(kStartCard));
    Steps(1);
    EXPECT_EQ(shows(kStartCard), 0);  // 20 < 35
    EXPECT_EQ(shows(kKickCard), 0);   // 20 < 50
    const auto* affordability = Find(kKickCard).FindComponent<Ostrale::Core::UI::UpgradeAffordability>();
    EXPECT_EQ(affordability->background->color, affordability->tooDearColor);
    EXPECT_EQ(affordability->priceText->color, affordability->tooDearPriceColor);
}

// Every key of the game clicks under the finger; the shop's cards too, whether the balance
// pays (a purchase also rings its coins) or not (the red price says why nothing was bought):
// a tap on a card too dear was met by silence.
TEST_F(UIFeedbackTest, TheShopsCardsClickWhetherTheBalancePaysOrNot) {
    FreshInstall();
    LoadUIScene();
    auto* click = Find("SoundBrain/Click").FindComponent<engine::AudioSource>();
    ASSERT_NE(click, nullptr);
    struct Tap {
        const char* card;
        const char* what;
    };
    // 50 coins from a fresh install: the start number's 30 is paid, then its 35 and the kick's
    // 50 are out of reach.
    for (const Tap& tap : {Tap{kStartCard, "a purchase"}, Tap{kStartCard, "the start number too dear"},
                           Tap{kKickCard, "the kick too dear"}}) {
        Steps(6);  // the last click has ended
        ASSERT_FALSE(click->isPlaying());
        ASSERT_TRUE(Click(tap.card));
        EXPECT_TRUE(click->isPlaying()) << tap.what << " is silent";
    }
    EXPECT_EQ(TextAt("UI/Default/CoinCounter/CoinText"), "20");
}

// A purchase's coins leave the balance, which has just dropped, for the card bought, and are on
// their way at once: started over the price and blooming there for about 0.4 s, they read as
// the price being paid a second time.
TEST_F(UIFeedbackTest, APurchasesCoinsLeaveTheBalanceForTheCardBought) {
    struct Purchase {
        const char* card;
        const char* price;
    };
    for (const Purchase& bought : {Purchase{kStartCard, "StartNumberCoinText"}, Purchase{kKickCard, "KickPowerCoinText"}}) {
        SCOPED_TRACE(bought.card);
        FreshInstall();  // 50 coins pay either card
        LoadUIScene();
        scene().CreateObject("GameFeedback").CreateComponent<GameFeedback>();
        Steps(1);
        ASSERT_TRUE(Click(bought.card));
        engine::SceneObject* coins = nullptr;
        for (engine::SceneObject* child : Find("UI").children())
            if (child->name() == "PurchaseCoins") coins = child;
        ASSERT_NE(coins, nullptr);
        const glm::vec3 balance = Find("UI/Default/CoinCounter/CoinText").position();
        const glm::vec3 price = Find(std::string(bought.card) + "/" + bought.price).position();
        EXPECT_LT(glm::distance(coins->position(), balance), 1.0f);
        EXPECT_LT(glm::distance(coins->FindComponentInChildren<ParticleAttraction>()->Target, price), 1.0f);

        Steps(9);  // 0.3 s
        auto& emitter = *coins->FindComponentInChildren<engine::ParticleEmitter>();
        std::vector<engine::Particle> live(64);
        const std::size_t count = emitter.CopyParticles(live);
        ASSERT_GT(count, 0u);
        float mean = 0.0f;
        for (std::size_t i = 0; i < count; ++i) mean += glm::distance(live[i].position, price) / count;
        EXPECT_LT(mean, 0.5f * glm::distance(balance, price)) << "the coins still linger where they started";
    }
}

// The pause panel's switch silences the game and the next start remembers it.
TEST_F(UIFeedbackTest, TheSoundSwitchMutesAndIsRememberedAtTheNextStart) {
    FreshInstall();
    LoadUIScene();
    EXPECT_FALSE(engine().System<engine::AudioSystem>().muted());
    auto& toggle = *Find("UI/Pause/Card/AudioToggle").FindComponent<engine::Toggle>();
    toggle.SetOn(false);
    EXPECT_TRUE(engine().System<engine::AudioSystem>().muted());
    EXPECT_EQ(TextAt("UI/Pause/Card/AudioToggle/Label"), "SOUND OFF");

    MakeEngine();
    LoadUIScene();
    EXPECT_TRUE(engine().System<engine::AudioSystem>().muted());
    EXPECT_FALSE(Find("UI/Pause/Card/AudioToggle").FindComponent<engine::Toggle>()->on());
    EXPECT_EQ(TextAt("UI/Pause/Card/AudioToggle/Label"), "SOUND OFF");
}

// A held finger presses the key down; lifting it, or sliding off, lets it up again.
TEST_F(UIFeedbackTest, AButtonShowsItsPressedPictureWhileHeld) {
    FreshInstall();
    LoadUIScene();
    ASSERT_TRUE(Click("UI/MainMenu/StartButton"));
    Steps(2);
    engine::SceneObject& pause = Find("UI/Gameplay/PauseButton");
    const auto& look = *pause.FindComponent<Ostrale::Core::UI::ButtonLook>();
    const glm::vec2 middle = pause.FindComponent<engine::UIRect>()->rect().center();
    auto& input = engine().System<engine::Input>();
    Steps(1);
    EXPECT_FALSE(look.showsPressed());
    input.QueueEvent(engine::PointerPhase::Down, middle);
    Steps(1);
    EXPECT_TRUE(look.showsPressed());
    EXPECT_EQ(look.image->sprite, look.pressed);
    input.QueueEvent(engine::PointerPhase::Move, middle + glm::vec2(300.0f, -300.0f));
    Steps(1);
    EXPECT_FALSE(look.showsPressed());
    EXPECT_EQ(look.image->sprite, look.normal);
}

}  // namespace
