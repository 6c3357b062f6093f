/*
 * Loads a glyph atlas and its metrics from a JSON file, then turns text into positioned, textured
 * quads. The metrics stay in atlas pixels; Layout and Measure scale them by size / pixelHeight_.
 * LineEnd alone decides where a line stops, and both of them step through the text with it, so
 * drawn and measured text break alike. FitInto finds a size by measuring the text again and again.
 */
#include "engine/render/FontData.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    throw AssetFileError("'" + file.string() + "': " + why);
}

// Bytes of one character of UTF-8 text; characters past ASCII read as '?'.
unsigned char NextChar(std::string_view s, std::size_t& i) {
    // i must be below s.size() on entry, and at least one byte is consumed, so loops over i make
    // progress. A two-byte character moves i by 2 and yields a single '?', which takes one glyph's
    // width.
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return '?';
}

}  // namespace

FontData FontData::Load(const std::filesystem::path& metricsFile) {
    std::ifstream in(metricsFile);
    if (!in) Fail(metricsFile, "cannot be read");
    // With exceptions off, malformed JSON comes back as a discarded value, which the next line
    // rejects along with JSON that is not an object.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) Fail(metricsFile, "is not a glyph metrics file");
    FontData font;
    try {
        // The picture's path is relative to the metrics file's folder. The atlas loads first
        // because its dimensions turn the solid point below into a texture coordinate.
        font.atlas_ = TextureData::Load(metricsFile.parent_path() / j.at("picture").get<std::string>(), 1);
        const glm::vec2 size(font.atlas_.width, font.atlas_.height);
        font.pixelHeight_ = j.at("pixelHeight").get<float>();
        font.ascent_ = j.at("ascent").get<float>();
        font.descent_ = j.at("descent").get<float>();
        font.lineAdvance_ = j.at("lineAdvance").get<float>();
        font.distanceRange_ = 255.0f / j.at("distanceScale").get<float>();
        font.solidUv_ = glm::vec2(j.at("solid")[0].get<float>(), j.at("solid")[1].get<float>()) / size;
        for (const auto& g : j.at("glyphs")) {
            const int c = g.at("char").get<int>();
            // Also keeps the index into glyphs_ below in range.
            if (c < kFirst || c > kLast) continue;
            Glyph& glyph = font.glyphs_[static_cast<std::size_t>(c - kFirst)];
            glyph.atlasMin = {g.at("x").get<float>(), g.at("y").get<float>()};
            glyph.atlasSize = {g.at("w").get<float>(), g.at("h").get<float>()};
            glyph.offset = {g.at("xoff").get<float>(), g.at("yoff").get<float>()};
            glyph.advance = g.at("advance").get<float>();
        }
    } catch (const nlohmann::json::exception& error) {
        Fail(metricsFile, std::string("a metric is missing or of the wrong kind (") + error.what() + ")");
    }
    return font;
}

// The fallback relies on '?' itself lying within kFirst..kLast.
const FontData::Glyph& FontData::Find(unsigned char c) const {
    if (c < kFirst || c > kLast) c = '?';
    return glyphs_[static_cast<std::size_t>(c - kFirst)];
}

// Returns the index of what ends the line: a newline, the space it breaks at, or text.size().
// Callers resume one past it, which drops that character and guarantees progress. Both widths are
// in atlas pixels, and a wrapWidth of 0 turns wrapping off. With advances of 10 and a wrapWidth of
// 50, "abc defg" notes the space at 3 with width 30, overflows at 'e' (50 + 10) and returns 3 with
// width 30.
std::size_t FontData::LineEnd(std::string_view text, std::size_t start, float wrapWidth, float& width) const {
    width = 0.0f;
    std::size_t breakAt = std::string_view::npos;  // the last space, where the line may break
    float widthAtBreak = 0.0f;
    std::size_t i = start;
    while (i < text.size() && text[i] != '\n') {
        if (text[i] == ' ') {
            breakAt = i;
            // Taken before the space's own advance is added, so the space does not count when a
            // wrapped line is centred or right-aligned.
            widthAtBreak = width;
        }
        const std::size_t at = i;
        const float advance = Find(NextChar(text, i)).advance;
        // A word wider than the whole line stays on a line of its own, overflowing.
        if (wrapWidth > 0.0f && width + advance > wrapWidth && breakAt != std::string_view::npos && at > breakAt) {
            width = widthAtBreak;
            return breakAt;
        }
        width += advance;
    }
    return i;
}

void FontData::Layout(std::string_view text, float size, TextAlignment alignment, glm::vec2 min, glm::vec2 max,
                      std::vector<GlyphQuad>& out, float wrapWidth) const {
    if (text.empty() || size <= 0.0f) return;
    const float scale = size / pixelHeight_;
    // Advances are compared unscaled, so the limit is converted instead: size 16 over a
    // pixelHeight_ of 32 is scale 0.5, and a wrapWidth of 100 becomes 200.
    const float wrapPixels = wrapWidth > 0.0f ? wrapWidth / scale : 0.0f;
    // The alignment's value is read as a 3 by 3 grid, row first: 5 gives row 1, column 2, which is
    // middle right.
    const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    int lines = 0;
    float ignored = 0.0f;
    // Counted ahead of placement because top depends on the block's height. The <= keeps a last
    // empty line: "a\n" counts as 2.
    for (std::size_t start = 0; start <= text.size(); start = LineEnd(text, start, wrapPixels, ignored) + 1) ++lines;
    const float lineHeight = lineAdvance_ * scale;
    const float blockHeight = (ascent_ - descent_) * scale + lineHeight * static_cast<float>(lines - 1);
    // y grows upwards. In a box from 0 to 100, a block 40 high in the middle row gets top 70,
    // leaving 30 above and below.
    const float top = row == 0 ? max.y : row == 1 ? (min.y + max.y + blockHeight) * 0.5f : min.y + blockHeight;
    float baseline = top - ascent_ * scale;
    const glm::vec2 atlasSize(atlas_.width, atlas_.height);
    std::size_t start = 0;
    while (start <= text.size()) {
        float width = 0.0f;
        const std::size_t end = LineEnd(text, start, wrapPixels, width);
        width *= scale;
        float x = column == 0 ? min.x : column == 1 ? (min.x + max.x - width) * 0.5f : max.x - width;
        for (std::size_t i = start; i < end;) {
            const Glyph& g = Find(NextChar(text, i));
            if (g.atlasSize.x > 0.0f) {
                GlyphQuad q;
                q.min = {x + g.offset.x * scale, baseline - (g.offset.y + g.atlasSize.y) * scale};
                q.max = {q.min.x + g.atlasSize.x * scale, baseline - g.offset.y * scale};
                // Atlas rows run downwards, so the quad's lower corner takes the larger atlas y.
                q.uvMin = glm::vec2(g.atlasMin.x, g.atlasMin.y + g.atlasSize.y) / atlasSize;
                q.uvMax = glm::vec2(g.atlasMin.x + g.atlasSize.x, g.atlasMin.y) / atlasSize;
                out.push_back(q);
            }
            x += g.advance * scale;
        }
        baseline -= lineHeight;
        start = end + 1;
    }
}

glm::vec2 FontData::Measure(std::string_view text, float size, float wrapWidth) const {
    if (size <= 0.0f) return glm::vec2(0.0f);
    const float scale = size / pixelHeight_;
    const float wrapPixels = wrapWidth > 0.0f ? wrapWidth / scale : 0.0f;
    float widest = 0.0f;
    int lines = 0;
    // Empty text still counts as one line, giving a height of size.
    for (std::size_t start = 0; start <= text.size(); ++lines) {
        float width = 0.0f;
        start = LineEnd(text, start, wrapPixels, width) + 1;
        widest = std::max(widest, width);
    }
    return {widest * scale, size + lineAdvance_ * scale * static_cast<float>(lines - 1)};
}

FontData::Fit FontData::FitInto(std::string_view text, float size, float minSize, bool wrap, glm::vec2 box) const {
    if (box.x <= 0.0f || box.y <= 0.0f || text.empty() || size <= 0.0f) return {size, 0.0f, true};
    const float wrapWidth = wrap ? box.x : 0.0f;
    // Half a pixel of slack: layouts measured on whole-pixel boxes should not shrink for rounding.
    const auto fits = [&](float s) {
        const glm::vec2 need = Measure(text, s, wrapWidth);
        return need.x <= box.x + 0.5f && need.y <= box.y + 0.5f;
    };
    if (fits(size)) return {size, wrapWidth, true};
    // A minSize that is not between 0 and size means no shrinking; the next test then repeats the
    // failed one and reports the misfit.
    const float smallest = minSize > 0.0f && minSize < size ? minSize : size;
    if (!fits(smallest)) return {smallest, wrapWidth, false};
    // Widths and heights grow with the size, and lines only rewrap as it changes, so a short
    // search finds the largest size that fits to well under a pixel.
    float lo = smallest, hi = size;
    // lo fits and hi does not, before and after each step, so lo is the answer to return. Between
    // 8 and 40 the gap falls under 0.05 after 10 halvings (32 / 1024).
    for (int i = 0; i < 12 && hi - lo > 0.05f; ++i) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? lo : hi) = mid;
    }
    return {lo, wrapWidth, true};
}

}  // namespace engine
