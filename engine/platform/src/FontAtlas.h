#pragma once

#include "GlApi.h"
#include <stb_truetype.h>

#include <array>
#include <glm/glm.hpp>
#include <string>

namespace engine::platform {

// The UI's glyphs, baked once from a TrueType font into one single-channel texture, with a
// white corner that solid quads sample so glyphs and quads share one draw.
class FontAtlas {
public:
    static constexpr int kFirstChar = 32;
    static constexpr int kCharCount = 95;
    static constexpr float kBakeSize = 64.0f;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 512;

    // Raises std::runtime_error naming the file when the font cannot be read or baked.
    explicit FontAtlas(const std::string& fontFile);
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    GLuint texture() const { return texture_; }
    glm::vec2 whiteUv() const { return whiteUv_; }
    // In baked pixels: ascent above the baseline, descent below it (negative), line advance.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineAdvance() const { return lineAdvance_; }

    // Characters outside the baked range read as '?'.
    const stbtt_bakedchar& Glyph(unsigned char c) const;
    float Advance(unsigned char c) const { return Glyph(c).xadvance; }

private:
    GLuint texture_ = 0;
    glm::vec2 whiteUv_{0.0f};
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineAdvance_ = 0.0f;
    std::array<stbtt_bakedchar, kCharCount> glyphs_{};
};

}  // namespace engine::platform
