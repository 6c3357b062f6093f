/*
 * Checks that texts are wrapped and shrunk to fit their boxes, first in the font's own arithmetic
 * and then in the quads the renderer emits. The first test compares FitInto with Measure over a
 * table of cases. The second loads a scene, draws it into a recording backend and compares the
 * recorded glyph quads with each text's rectangle, so no window is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestDirectory.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/FontData.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace {

engine::FontData BakedFont() {
    return engine::FontData::Load(std::filesystem::path(DR_BAKED_DIR) / "Fonts/UiFont.json");
}

TEST(TextFitTest, ATextTooLongForItsBoxWrapsAndShrinksToTheLargestSizeThatFits) {
    const engine::FontData font = BakedFont();
    // The size is given as a range because the exact result depends on the font's metrics; equal
    // bounds demand that size exactly. A minSize of 0 turns shrinking off, so the 40-pixel text
    // that is too wide stays at 40 and reports that it does not fit.
    const struct {
        const char* text;
        float size, minSize;
        bool wrap;
        glm::vec2 box;
        bool fits;
        float lowest, highest;  // where the size it is set at must lie
        int lines;
    } cases[] = {
        {"Level 1", 60, 30, false, {400, 80}, true, 60, 60, 1},                   // fits as it is
        {"Level Montgolfiere", 60, 24, false, {300, 80}, true, 24, 40, 1},        // shrinks
        {"TOUCHEZ POUR FRAPPER", 48, 0, true, {360, 130}, true, 48, 48, 2},       // wraps at its size
        {"APPUYEZ POUR CONTINUER", 48, 16, true, {240, 100}, true, 16, 47, 3},    // wraps and shrinks
        {"Level Extraordinarily Long", 40, 36, false, {200, 60}, false, 36, 36, 1},  // not even at 36
        {"Level Extraordinarily Long", 40, 0, false, {200, 60}, false, 40, 40, 1},   // may not shrink
        {"Two\nlines", 40, 10, false, {400, 60}, true, 10, 33, 2},                // '\n' counts in the height
        {"SUPERCALIFRAGILISTIC", 40, 30, true, {200, 200}, false, 30, 30, 1},     // one word, no space to break
        {"Anything", 40, 10, false, {0, 0}, true, 40, 40, 1},                     // no box: nothing to fit
    };
    for (const auto& c : cases) {
        const engine::FontData::Fit fit = font.FitInto(c.text, c.size, c.minSize, c.wrap, c.box);
        EXPECT_EQ(fit.fits, c.fits) << c.text;
        EXPECT_GE(fit.size, c.lowest) << c.text;
        EXPECT_LE(fit.size, c.highest) << c.text;
        const glm::vec2 need = font.Measure(c.text, fit.size, fit.wrapWidth);
        // An empty box is left out: it counts as fitting, yet any measured text is larger than it.
        if (c.fits && c.box.x > 0) {
            EXPECT_LE(need.x, c.box.x + 0.5f) << c.text;
            EXPECT_LE(need.y, c.box.y + 0.5f) << c.text;
            // The largest such size: a pixel more would not fit.
            if (fit.size < c.size) {
                // Keeps the same wrap width, so only the size changes. A text left at its
                // requested size is not tried, as it may not grow beyond that.
                const glm::vec2 bigger = font.Measure(c.text, fit.size + 1.0f, fit.wrapWidth);
                EXPECT_TRUE(bigger.x > c.box.x || bigger.y > c.box.y) << c.text << " could be set larger";
            }
        }
        // Two lines measure one size plus one advance, so subtracting the size leaves the advance.
        // If "A\nA" is 44 high at size 20, the advance is 24, and three lines must measure 20 + 2
        // * 24 = 68. The height thus reveals the number of lines.
        const float lineAdvance = font.Measure("A\nA", fit.size).y - fit.size;
        EXPECT_NEAR(need.y, fit.size + lineAdvance * static_cast<float>(c.lines - 1), 0.01f) << c.text;
    }
}

// The fixture's texts drawn through the renderer: each one's glyphs stay inside its box
// unless it cannot fit even at its smallest size.
TEST(TextFitTest, DrawnTextsStayInsideTheirBoxes) {
    const std::filesystem::path home = TestDirectory("text-fit");
    std::filesystem::remove_all(home);
    engine::EngineConfig config;
    config.resourceRoots = {std::filesystem::path(DR_TEST_DATA_DIR) / "platform"};
    config.homeDirectory = home;
    config.echoLog = false;
    engine::Engine engine(config);
    engine.System<engine::Input>().SetScreenSize({720, 1280});
    // Engine, backend and renderer are declared in this order so that the renderer, which refers
    // to both others, is destroyed first.
    engine::RecordingBackend backend;
    engine::SceneRenderer renderer(engine, backend);
    renderer.SetFont(BakedFont());
    engine.LoadScene("TextFit");
    engine.Step(1.0f / 30.0f);
    renderer.Draw({720, 1280});

    const struct {
        const char* name;
        bool inside;
    } cases[] = {{"Fits", true}, {"Shrinks", true}, {"Wraps", true}, {"WrapsAndShrinks", true}, {"TooLong", false}};
    for (const auto& c : cases) {
        const engine::SceneObject* object = engine.scene().FindByName(c.name);
        ASSERT_NE(object, nullptr) << c.name;
        const engine::Text& text = *object->FindComponent<engine::Text>();
        const engine::PixelRect box = object->FindComponent<engine::UIRect>()->rect();
        // Starts inside out, so the first matching quad sets both corners.
        glm::vec2 lo(1e9f), hi(-1e9f);
        int glyphs = 0;
        for (const engine::UiQuad& q : backend.lastFrame().uiQuads) {
            // Quads carry no link to their text, so the colour serves as the key. Texts in the
            // scene need distinct colours, or their glyphs would be measured together.
            if (q.color != text.color) continue;
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
            ++glyphs;
        }
        ASSERT_GT(glyphs, 0) << c.name;
        // Glyph quads reach past the advances by the distance field's padding.
        const float pad = 0.15f * text.fontSize;
        const bool inside = lo.x >= box.min.x - pad && hi.x <= box.max().x + pad && lo.y >= box.min.y - pad &&
                            hi.y <= box.max().y + pad;
        // Works both ways: the text expected not to fit must really reach beyond its box.
        EXPECT_EQ(inside, c.inside) << c.name << ": glyphs from (" << lo.x << ", " << lo.y << ") to (" << hi.x
                                    << ", " << hi.y << ")";
    }
    std::filesystem::remove_all(home);
}

}  // namespace
