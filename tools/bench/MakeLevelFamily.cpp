// Writes a resource root whose Level_1 is the level family's level of N copies, to play in the
// window for the renderer's figures at scale:
//   make-level-family 200 /tmp/dr-200x && digit-runner --data /tmp/dr-200x --uncapped ...
#include <cstdio>
#include <exception>
#include <string>

#include "LevelFamily.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-level-family COPIES DIR\n");
        return 2;
    }
    try {
        const int copies = std::stoi(argv[1]);
        if (copies < 1 || copies > 10000) throw std::invalid_argument("COPIES must be 1 to 10000");
        bench::WriteLevelFamilyOverlay(DR_ASSETS_DIR, copies, argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-level-family: %s\n", error.what());
        return 1;
    }
    return 0;
}
