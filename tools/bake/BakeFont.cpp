// Bakes a signed-distance-field glyph atlas from a TrueType font at build time: one grey PNG
// and a JSON file of glyph metrics beside it. Text drawn from it stays sharp at any size and
// distance, takes an outline for free, and needs no font file at run time.
//   bake-font FONT.ttf OUT (writes OUT.png and OUT.json)
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr int kFirst = 32;
constexpr int kLast = 126;
constexpr float kPixelHeight = 48.0f;  // the size glyphs are sampled at
constexpr int kPadding = 8;            // pixels of distance field around each glyph
constexpr int kWidth = 1024;
constexpr int kHeight = 256;  // the printable ASCII glyphs take 229 rows at this size
constexpr unsigned char kOnEdge = 128;
// Distance in pixels to one step of the stored value: the field spans kPadding pixels each way.
constexpr float kDistanceScale = static_cast<float>(kOnEdge) / kPadding;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake-font FONT.ttf OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
        std::fprintf(stderr, "bake-font: the font '%s' cannot be read\n", argv[1]);
        return 1;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kPixelHeight);
    std::vector<unsigned char> atlas(static_cast<std::size_t>(kWidth) * kHeight, 0);
    // A solid block in the top-left corner that untextured quads sample.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) atlas[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = 255;

    nlohmann::json glyphs = nlohmann::json::array();
    int penX = 10, penY = 0, rowHeight = 8;
    for (int c = kFirst; c <= kLast; ++c) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, c, kPadding, kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        if (sdf && penX + w > kWidth) {
            penX = 0;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (sdf && penY + h > kHeight) {
            std::fprintf(stderr, "bake-font: the glyphs do not fit the atlas\n");
            return 1;
        }
        if (sdf) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    atlas[static_cast<std::size_t>(penY + y) * kWidth + static_cast<std::size_t>(penX + x)] =
                        sdf[y * w + x];
            stbtt_FreeSDF(sdf, nullptr);
        }
        glyphs.push_back({{"char", c}, {"x", sdf ? penX : 0}, {"y", sdf ? penY : 0}, {"w", sdf ? w : 0},
                          {"h", sdf ? h : 0}, {"xoff", xoff}, {"yoff", yoff},
                          {"advance", static_cast<float>(advance) * scale}});
        if (sdf) {
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const std::string out = argv[2];
    const nlohmann::json metrics = {
        {"picture", out.substr(out.find_last_of('/') + 1) + ".png"},
        {"width", kWidth},
        {"height", kHeight},
        {"pixelHeight", kPixelHeight},
        {"ascent", static_cast<float>(ascent) * scale},
        {"descent", static_cast<float>(descent) * scale},
        {"lineAdvance", static_cast<float>(ascent - descent + gap) * scale},
        {"onEdge", kOnEdge},
        {"distanceScale", kDistanceScale},
        {"solid", {4, 4}},
        {"glyphs", glyphs},
    };
    if (!stbi_write_png((out + ".png").c_str(), kWidth, kHeight, 1, atlas.data(), kWidth)) {
        std::fprintf(stderr, "bake-font: cannot write '%s.png'\n", out.c_str());
        return 1;
    }
    std::ofstream json(out + ".json");
    json << metrics.dump(1) << "\n";
    if (!json) {
        std::fprintf(stderr, "bake-font: cannot write '%s.json'\n", out.c_str());
        return 1;
    }
    return 0;
}
