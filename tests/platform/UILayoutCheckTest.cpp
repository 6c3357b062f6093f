#include "TestDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/FontData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"
#include "ui/UITemplate.h"

// The phone conventions every screen of the shipped UI is held to, on the 720-pixel-wide screen
// at each portrait shape from 9:16 to 9:21: every element inside the screen and the important
// ones clear of the system bars, no two elements of one screen on top of each other, buttons a
// thumb can hit, texts that fit their boxes and stand out from what is behind them.
namespace {

namespace fs = std::filesystem;
using engine::PixelRect;

constexpr float kWidth = 720.0f;
constexpr float kHeights[] = {1280.0f, 1440.0f, 1560.0f, 1680.0f};  // 9:16, 9:18, 9:19.5, 9:21
constexpr float kTopMargin = 80.0f;     // status bar and notch
constexpr float kBottomMargin = 48.0f;  // the gesture bar
constexpr float kSideMargin = 16.0f;
constexpr float kMinTarget = 96.0f;  // 48 dp at 2 pixels a dp
constexpr double kMinContrast = 4.5;

// Texts the game writes at run time, at their longest (a long translated level name, a
// hoard of coins): the check measures these, not the authored placeholder, as the renderer
// sets them, shrunk and wrapped as far as each text allows.
const std::map<std::string, std::string> kLongestText = {
    {"LevelText", "Level Montgolfiere"}, {"CoinText", "9999999"},       {"StartNumberText", "999"},
    {"NextStartNumberText", "1000"},   {"StartNumberCoinText", "9999"}, {"KickPowerText", "x9.8"},
    {"NextKickPowerText", "x10.0"},    {"KickPowerCoinText", "9999"},   {"WinPanelStartNumber", "9999"},
    {"WinPanelKickPower", "x10.0"},    {"WinPanelCoinText", "9999999"}, {"WinPanelReward", "+9999999"},
};

double Luminance(glm::vec3 c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(glm::vec3 a, glm::vec3 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    const glm::vec2 low = glm::max(a.min, b.min), high = glm::min(a.max(), b.max());
    return high.x - low.x > 0.5f && high.y - low.y > 0.5f;
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
           inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
}

std::string Describe(const PixelRect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << " " << r.size.x << "x" << r.size.y << ")";
    return out.str();
}

struct Element {
    const engine::SceneObject* object = nullptr;
    PixelRect rect;
    int order = 0;                  // drawing order: the hierarchy's
    bool optional = false;          // authored hidden: shown by the game when it is needed
    const engine::SceneObject* optionalRoot = nullptr;
    const engine::Image* image = nullptr;
    const engine::Text* text = nullptr;
    bool target = false;            // a button or a toggle
};

bool IsAncestor(const engine::SceneObject* a, const engine::SceneObject* b) {
    for (const engine::SceneObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

class UILayoutCheck : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.resourceRoots = {DR_ASSETS_DIR};
        config.homeDirectory = TestDirectory("ui-layout-check");
        fs::remove_all(config.homeDirectory);
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    void TearDown() override {
        if (engine_) fs::remove_all(engine_->homeDirectory());
    }

    void Collect(const engine::SceneObject& object, bool optional, const engine::SceneObject* optionalRoot,
                 std::vector<Element>& out, bool isPanelRoot) {
        const bool hidden = !isPanelRoot && !object.activeSelf();
        if (hidden && !optional) optionalRoot = &object;
        optional = optional || hidden;
        Element e;
        e.object = &object;
        e.order = static_cast<int>(order_++);
        e.optional = optional;
        e.optionalRoot = optionalRoot;
        e.image = object.FindComponent<engine::Image>();
        e.text = object.FindComponent<engine::Text>();
        e.target = object.FindComponent<engine::Button>() || object.FindComponent<engine::Toggle>();
        if (const auto* rect = object.FindComponent<engine::UIRect>()) e.rect = rect->rect();
        if (e.rect.size.x > 0.0f && (e.image || e.text || e.target)) out.push_back(e);
        for (const engine::SceneObject* child : object.children()) Collect(*child, optional, optionalRoot, out, false);
    }

    // A see-through button over a large area: a tap anywhere there; only other buttons count
    // against it.
    static bool IsTapArea(const Element& e) { return e.target && e.image && e.image->color.a == 0.0f && !e.text; }
    bool IsBackdrop(const Element& e) const {
        return e.rect.size.x >= screen_.size.x - 1.0f && e.rect.size.y >= screen_.size.y - 1.0f && !e.target;
    }
    // Alternatives for one place (the tutorial hints: the game shows the one the settings
    // choose) are never shown together.
    static bool IsAlternative(const Element& a, const Element& b) {
        return (a.optional || b.optional) && a.object->parent() == b.object->parent() && a.rect.min == b.rect.min &&
               a.rect.size == b.rect.size;
    }
    std::string TextOf(const Element& e) const {
        if (auto it = kLongestText.find(e.object->name()); it != kLongestText.end()) return it->second;
        return e.text->text;
    }
    // What lies behind a text: the images drawn before it that cover its middle, over the
    // world, which may be as light or as dark as anything.
    double WorstContrast(const Element& text, const std::vector<Element>& all) const {
        double worst = 1e9;
        for (glm::vec3 world : {glm::vec3(1.0f), glm::vec3(0.0f)}) {
            glm::vec3 behind = world;
            for (const Element& e : all) {
                if (e.order > text.order || !e.image || e.optional != text.optional) continue;
                if (e.optional && e.optionalRoot != text.optionalRoot && !IsAncestor(e.object, text.object)) continue;
                if (!e.rect.Contains(text.rect.center())) continue;
                const float a = e.image->color.a;
                behind = glm::vec3(e.image->color) * a + behind * (1.0f - a);
            }
            worst = std::min(worst, Contrast(glm::vec3(text.text->color), behind));
        }
        return worst;
    }

    // Every rule for one screen: the state panel and the panel shown at all times, collected
    // in the order they are drawn (their order among their siblings).
    void CheckScreen(const std::string& name, std::vector<const engine::SceneObject*> panels) {
        auto siblingIndex = [](const engine::SceneObject* o) {
            if (!o->parent()) return std::ptrdiff_t{0};
            const auto& siblings = o->parent()->children();
            return std::find(siblings.begin(), siblings.end(), o) - siblings.begin();
        };
        std::stable_sort(panels.begin(), panels.end(),
                         [&](const engine::SceneObject* a, const engine::SceneObject* b) {
                             return a->parent() == b->parent() && siblingIndex(a) < siblingIndex(b);
                         });
        std::vector<Element> all;
        order_ = 0;
        for (const engine::SceneObject* panel : panels) Collect(*panel, false, nullptr, all, true);
        const PixelRect safe{{kSideMargin, kBottomMargin},
                             {screen_.size.x - 2 * kSideMargin, screen_.size.y - kBottomMargin - kTopMargin}};
        for (const Element& e : all) {
            const std::string where = name + " at 720x" + std::to_string(int(screen_.size.y)) + ": " +
                                      e.object->Path() + " " + Describe(e.rect);
            if (!(e.image && e.image->color.a == 0.0f && !e.text && !e.target)) {
                EXPECT_TRUE(Inside(e.rect, screen_)) << where << " leaves the screen";
            }
            if ((e.text || e.target) && !IsBackdrop(e) && !IsTapArea(e)) {
                EXPECT_TRUE(Inside(e.rect, safe)) << where << " reaches into the safe margins";
            }
            if (e.target) {
                EXPECT_TRUE(e.rect.size.x >= kMinTarget && e.rect.size.y >= kMinTarget)
                    << where << " is smaller than a thumb (" << kMinTarget << " px)";
            }
            if (e.text) {
                const std::string shown = TextOf(e);
                // As the renderer sets it: wrapped and shrunk as far as the text allows.
                const engine::FontData::Fit fit =
                    font_.FitInto(shown, e.text->fontSize, e.text->minFontSize, e.text->wrap, e.rect.size);
                const glm::vec2 need = font_.Measure(shown, fit.size, fit.wrapWidth);
                EXPECT_TRUE(fit.fits) << where << ": '" << shown << "' needs " << need.x << "x" << need.y
                                      << " px even at " << fit.size << " px";
                if (!shown.empty()) {
                    const double contrast = WorstContrast(e, all);
                    EXPECT_GE(contrast, kMinContrast) << where << ": '" << shown << "' contrast " << contrast;
                }
                // A text under a picture drawn after it (a panel's dimming backdrop over the coin
                // counter) shows through it faded.
                for (const Element& over : all) {
                    if (over.order <= e.order || !over.image || over.image->color.a == 0.0f) continue;
                    if (over.optional && over.optionalRoot != e.optionalRoot) continue;
                    if (IsAlternative(over, e) || IsAncestor(over.object, e.object) ||
                        !over.rect.Contains(e.rect.center()))
                        continue;
                    ADD_FAILURE() << where << ": '" << shown << "' is drawn under " << over.object->Path();
                }
            }
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Element& a = all[i];
                const Element& b = all[j];
                if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
                if (IsBackdrop(a) || IsBackdrop(b)) continue;
                if ((IsTapArea(a) || IsTapArea(b)) && !(a.target && b.target)) continue;
                if (IsAlternative(a, b)) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect))
                    << name << " at 720x" << int(screen_.size.y) << ": " << a.object->Path() << " "
                    << Describe(a.rect) << " overlaps " << b.object->Path() << " " << Describe(b.rect);
            }
        }
    }

    void SetScreen(float height) {
        screen_ = {{0.0f, 0.0f}, {kWidth, height}};
        engine_->System<engine::Input>().SetScreenSize(screen_.size);
    }

    // The atlas the build bakes: the renderer's own metrics.
    engine::FontData font_ = engine::FontData::Load(fs::path(DR_BAKED_DIR) / "Fonts/UiFont.json");
    std::unique_ptr<engine::Engine> engine_;
    PixelRect screen_;
    std::size_t order_ = 0;
};

TEST_F(UILayoutCheck, EveryPanelOfTheGameFitsEveryPortraitScreen) {
    engine_->LoadScene("SampleScene");
    for (int i = 0; i < 5; ++i) engine_->Step(1.0f / 30.0f);
    auto* ui = engine_->scene().FindFirst<Ostrale::Core::UI::UITemplate>();
    ASSERT_NE(ui, nullptr);
    const struct {
        const char* name;
        const engine::SceneObject* panel;
    } screens[] = {
        {"main menu", ui->mainMenuParent.Get()}, {"gameplay", ui->gameplayParent.Get()},
        {"pause", ui->pauseParent.Get()},        {"success", ui->successParent.Get()},
        {"fail", ui->failParent.Get()},
    };
    for (float height : kHeights) {
        SetScreen(height);
        for (const auto& s : screens) {
            ASSERT_NE(s.panel, nullptr) << s.name;
            CheckScreen(s.name, {ui->defaultParent.Get(), s.panel});
        }
    }
}

// The panels that stop play (the pause, the win and the loss) are one kind of card: the title
// and every key of the panel stand on it. The win's title floated above its card and its key
// below, where the other two hold theirs.
TEST_F(UILayoutCheck, ThePanelsThatStopPlayHoldTheirTitleAndKeysOnTheirCard) {
    engine_->LoadScene("SampleScene");
    engine_->Step(1.0f / 30.0f);
    auto* ui = engine_->scene().FindFirst<Ostrale::Core::UI::UITemplate>();
    ASSERT_NE(ui, nullptr);
    for (float height : kHeights) {
        SetScreen(height);
        for (const engine::SceneObject* panel : {ui->pauseParent.Get(), ui->successParent.Get(), ui->failParent.Get()}) {
            ASSERT_NE(panel, nullptr);
            const engine::SceneObject* card = panel->FindChild("Card");
            ASSERT_NE(card, nullptr) << panel->Path() << " has no card";
            EXPECT_EQ(panel->children().size(), 1u) << panel->Path() << " has more than its card";
            const engine::SceneObject* title = card->FindChild("Title");
            ASSERT_NE(title, nullptr) << card->Path() << " has no title";
            EXPECT_TRUE(title->FindComponent<engine::Image>()) << title->Path() << " stands on no pill";
            const PixelRect cardRect = card->FindComponent<engine::UIRect>()->rect();
            std::vector<Element> all;
            Collect(*card, false, nullptr, all, true);
            for (const Element& e : all)
                EXPECT_TRUE(Inside(e.rect, cardRect)) << e.object->Path() << " " << Describe(e.rect) << " leaves its card "
                                                       << Describe(cardRect) << " at 720x" << int(height);
        }
    }
}

// Every key and card of the game is a rounded picture, and so is every bar and the track it
// runs in: the boot screen's loading bar was a plain square box, and the fight's fills had
// square ends inside their rounded tracks.
TEST_F(UILayoutCheck, EveryBarAndItsTrackIsRounded) {
    for (const char* sceneName : {"Boot", "SampleScene"}) {
        engine_->LoadScene(sceneName);
        engine_->Step(1.0f / 30.0f);
        std::vector<engine::Image*> images;
        for (const engine::SceneObject* root : engine_->scene().roots())
            root->FindComponentsInChildren(images, true);
        int bars = 0;
        for (const engine::Image* bar : images) {
            if (bar->fill != engine::ImageFill::Horizontal && bar->fill != engine::ImageFill::Vertical) continue;
            ++bars;
            EXPECT_TRUE(bar->sprite) << sceneName << ": " << bar->object().Path() << " is a square box";
            const engine::SceneObject* track = bar->object().parent();
            const engine::Image* trackImage = track ? track->FindComponent<engine::Image>() : nullptr;
            ASSERT_NE(trackImage, nullptr) << sceneName << ": " << bar->object().Path() << " runs in no track";
            EXPECT_TRUE(trackImage->sprite) << sceneName << ": " << track->Path() << " is a square box";
        }
        EXPECT_GT(bars, 0) << sceneName;
    }
}

// The fight's bars are drawn straight over the world, which may be as dark as the finish
// banner's black squares or as light as a pale sky: each bar's track, with what it stands in,
// shows an edge of at least 3:1 against a black world and against a white one. The dark
// tracks alone melted into the red and black banner behind them on a 9:16 phone.
TEST_F(UILayoutCheck, TheBarsDrawnOverTheWorldStandOutFromAnyWorld) {
    engine_->LoadScene("SampleScene");
    engine_->Step(1.0f / 30.0f);
    std::vector<engine::Image*> images;
    for (const engine::SceneObject* root : engine_->scene().roots()) root->FindComponentsInChildren(images, true);
    int bars = 0;
    for (const engine::Image* bar : images) {
        if (bar->fill != engine::ImageFill::Horizontal && bar->fill != engine::ImageFill::Vertical) continue;
        ++bars;
        for (const glm::vec3 world : {glm::vec3(0.0f), glm::vec3(1.0f)}) {
            double edge = 1.0;
            for (const engine::SceneObject* o = bar->object().parent(); o; o = o->parent())
                if (const auto* layer = o->FindComponent<engine::Image>()) {
                    const float a = layer->color.a;
                    edge = std::max(edge, Contrast(glm::vec3(layer->color) * a + world * (1.0f - a), world));
                }
            EXPECT_GE(edge, 3.0) << bar->object().Path() << " over a " << (world.r > 0.5f ? "white" : "black")
                                 << " world: its best edge " << edge;
        }
    }
    EXPECT_GT(bars, 0);
}

TEST_F(UILayoutCheck, TheBootScreenFitsEveryPortraitScreen) {
    engine_->LoadScene("Boot");
    for (float height : kHeights) {
        SetScreen(height);
        for (const engine::SceneObject* root : engine_->scene().roots())
            if (root->FindComponent<engine::Canvas>()) CheckScreen("boot", {root});
    }
}

}  // namespace
