/*
 * Turns a TrueType file into glyph metrics and a GL texture in one constructor, with nothing
 * loaded later. The file bytes are needed only while baking; lookups afterwards read the stored
 * glyph table. Construction and destruction both call GL, so the context must be current for each.
 */
#include "FontAtlas.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace engine::platform {

FontAtlas::FontAtlas(const std::string& fontFile) {
    std::ifstream in(fontFile, std::ios::binary);
    const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // A file that cannot be opened gives an empty vector, tested first so the parser never reads
    // from it.
    if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)))
        throw std::runtime_error("the UI font '" + fontFile + "' cannot be read");
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0);
    const int usedRows = stbtt_BakeFontBitmap(font.data(), 0, kBakeSize, pixels.data(), kWidth, kHeight,
                                              kFirstChar, kCharCount, glyphs_.data());
    // The result is the first unused row, or zero or negative when not all glyphs fitted. Rows 508
    // to 511 must stay free for the white block.
    if (usedRows <= 0 || usedRows > kHeight - 4)
        throw std::runtime_error("the UI font '" + fontFile + "' does not fit its atlas");
    // A white block below the glyphs; its centre is sampled for solid quads.
    for (int y = kHeight - 4; y < kHeight; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = 255;
    // The middle of the 4x4 block, (2, 510) in texels, so linear filtering blends only white ones.
    whiteUv_ = {2.0f / kWidth, (kHeight - 2.0f) / kHeight};

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    // Descent is negative, so subtracting it adds: 800, -200 and 100 give 1100 font units, 70.4
    // pixels at scale 0.064.
    lineAdvance_ = static_cast<float>(ascent - descent + gap) * scale;

    // Created after the last throw, because a throwing constructor never reaches the destructor
    // that frees it.
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kWidth, kHeight, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture_);
}

const stbtt_bakedchar& FontAtlas::Glyph(unsigned char c) const {
    // Baked codes are 32 to 126; 200 becomes '?' (63), index 31.
    if (c < kFirstChar || c >= kFirstChar + kCharCount) c = '?';
    return glyphs_[static_cast<std::size_t>(c - kFirstChar)];
}

}  // namespace engine::platform
