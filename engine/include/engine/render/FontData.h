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

    // The atlas as one grey channel, ready for a back end.
    const TextureData& atlas() const { return atlas_; }
    // A texel inside the solid block, for quads that are not glyphs.
    glm::vec2 solidUv() const { return solidUv_; }
    float pixelHeight() const { return pixelHeight_; }
    // Of the field in atlas pixels per unit of the stored value's 0..1 range.
    float distanceRange() const { return distanceRange_; }

    // Lays `text` out inside the rectangle [min, max] (y up) at font size `size` (the em
    // height in the rectangle's units), lines split at '\n', the block aligned as asked;
    // appends a quad per visible glyph to `out`. A zero-sized rectangle aligns about its point.
    void Layout(std::string_view text, float size, TextAlignment alignment, glm::vec2 min, glm::vec2 max,
                std::vector<GlyphQuad>& out) const;

private:
    const Glyph& Find(unsigned char c) const;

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
