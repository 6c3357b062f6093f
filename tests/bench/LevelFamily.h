#pragma once

#include <filesystem>

namespace bench {

// A family of levels made from Level_1 with its gates, obstacles and barriers copied one
// track length after another, so that a level of `copies` copies is that many times as long
// and holds that many times the colliders at the same density.
//
// Writes a resource root under `root` that overlays the shipped Level_1 template with the
// generated one: give it after the shipped root (`--data ROOT` to the runner).
void WriteLevelFamilyOverlay(const std::filesystem::path& assets, int copies, const std::filesystem::path& root);

}  // namespace bench
