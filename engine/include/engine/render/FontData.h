#pragma once

#include <array>
#include <filesystem>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/render/ModelData.h"
#include "engine/ui/Text.h"

namespace engine {

// One glyph's piece of a laid-out text, in the layout's units with y up, and where it lies in
// the atlas (uv with v = 0 at the atlas's top row).
struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

// A signed-distance-field glyph atlas baked from a TrueType font at build time: a grey
// picture in which 128 is a glyph's edge, more is inside and less outside, and the metrics of
// the printable ASCII glyphs. One atlas serves UI and world texts at every size; characters
// outside it show as '?'.
class FontData {
public:
    static constexpr int kFirst = 32;
    static constexpr int kLast = 126;

    struct Glyph {
        glm::vec2 atlasMin{0.0f}, atlasSize{0.0f};  // in atlas pixels, y down
        glm::vec2 offset{0.0f};                      // bitmap's top-left from the pen, y down
        float advance = 0.0f;
    };

    // The metrics file written by the baking tool; the picture it names lies beside it.
    // Raises AssetFileError naming the file when either cannot be read.
    static FontData Load(const std::filesystem::path& metricsFile);

    // The atlas as one grey channel, ready for a back end, which keeps its own copy: a
    // renderer takes it once it has given it to its back end (layout needs only the metrics).
    const TextureData& atlas() const { return atlas_; }
    TextureData TakeAtlas() { return std::move(atlas_); }
    // A texel inside the solid block, for quads that are not glyphs.
    glm::vec2 solidUv() const { return solidUv_; }
    float pixelHeight() const { return pixelHeight_; }
    // Of the field in atlas pixels per unit of the stored value's 0..1 range.
    float distanceRange() const { return distanceRange_; }

    // Lays `text` out inside the rectangle [min, max] (y up) at font size `size` (the em
    // height in the rectangle's units), lines split at '\n' and, when `wrapWidth` is above
    // zero, at the last space before a line grows wider than that; the block aligned as asked.
    // Appends a quad per visible glyph to `out`. A zero-sized rectangle aligns about its point.
    void Layout(std::string_view text, float size, TextAlignment alignment, glm::vec2 min, glm::vec2 max,
                std::vector<GlyphQuad>& out, float wrapWidth = 0.0f) const;

    // The block `text` makes at `size`: its widest line's advances and its height, the em of
    // the first line and a line advance for each further one (the box a text needs).
    glm::vec2 Measure(std::string_view text, float size, float wrapWidth = 0.0f) const;

    // How a text is set in a box: the size it is drawn at, the width its lines break at (0 for
    // only at '\n'), and whether the block fits the box that way.
    struct Fit {
        float size = 0.0f;
        float wrapWidth = 0.0f;
        bool fits = true;
    };
    // At `size` when the text fits `box` there; otherwise broken at spaces to the box's width
    // (with `wrap`) and shrunk no lower than `minSize` (not at all when it is 0 or not below
    // `size`) to the largest size that fits; at the smallest allowed, with `fits` false, when
    // none does. A box without area has nothing to fit: the text keeps its size.
    Fit FitInto(std::string_view text, float size, float minSize, bool wrap, glm::vec2 box) const;

private:
    const Glyph& Find(unsigned char c) const;
    // Where the line starting at `start` ends (at '\n', the text's end, or the space it breaks
    // at) and its width in atlas pixels, breaking past `wrapWidth` pixels when above zero.
    std::size_t LineEnd(std::string_view text, std::size_t start, float wrapWidth, float& width) const;

    TextureData atlas_;
    glm::vec2 solidUv_{0.0f};
    float pixelHeight_ = 48.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineAdvance_ = 0.0f;
    float distanceRange_ = 16.0f;
    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
};

}  // namespace engine
