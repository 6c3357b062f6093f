// Bakes the ten 3D digit models into one model file at build time, so the game needs neither
// the polygon tessellator nor a system font at run time (the browser has neither).
//   bake-digits FONT.ttf OUT.glb
#include <cstdio>
#include <exception>
#include <string>

#include "DigitMeshBuilder.h"
#include "ModelWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake-digits FONT.ttf OUT.glb\n");
        return 2;
    }
    try {
        const tools::DigitMeshBuilder digits(argv[1]);
        tools::ModelWriter writer;
        for (int d = 0; d <= 9; ++d) writer.AddMesh("digit_" + std::to_string(d), digits.Build(d), glm::vec4(1.0f));
        writer.Write(argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bake-digits: %s\n", error.what());
        return 1;
    }
    return 0;
}
