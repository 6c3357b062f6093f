#pragma once

#include <vector>

namespace engine {

// The browser's package carries a 16-bit WAV clip's samples as their second differences,
// channel by channel, and says so with a DRdf chunk (web/difference_clips.py writes them): the
// game's sounds are smooth, so the differences compress to under half of the samples. This adds
// them up again in place and renames the chunk to one every decoder skips. Any other file is
// left as it is; a file cut short is the decoder's to refuse.
void RestorePackedSamples(std::vector<char>& bytes);

}  // namespace engine
