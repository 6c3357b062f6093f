// The WAV header reader that checks every sound clip a data file names.
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "FuzzFiles.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::WriteInput("clip.wav", data, size);
    try {
        const double length = engine::ReadWavLength(file.string());
        // A length comes from a data chunk's size over its bytes a second, which are never 0.
        if (!std::isfinite(length) || length < 0.0) std::abort();
    } catch (const std::runtime_error&) {
        // A refused file is the reader doing its job.
    }
    return 0;
}
