#pragma once

#include <string>
#include <vector>

#include "engine/render/MeshData.h"

namespace tools {

// Builds the 3D digit models from a TrueType font: each glyph's outline is flattened, its
// faces triangulated (holes included, as in 0, 4, 6, 8, 9) and the outline extruded into
// side walls, so the body is closed. A digit stands one unit tall, centred on the origin,
// `depth` deep along z.
class DigitMeshBuilder {
public:
    // Reads the font; raises std::runtime_error naming the file when it cannot.
    explicit DigitMeshBuilder(const std::string& fontFile, float depth = 0.3f);

    // `digit` is 0..9; raises std::out_of_range otherwise.
    engine::MeshData Build(int digit) const;

private:
    std::string fontFile_;
    std::vector<unsigned char> font_;
    float depth_;
};

}  // namespace tools
