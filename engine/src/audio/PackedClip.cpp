/*
 * Undoes, in place, a packing of 16-bit WAV samples in which each stored value is the second
 * difference of its channel. It acts only when a marker chunk and a format chunk come before the
 * sound data; other input is left as it was.
 */
#include "engine/audio/PackedClip.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

std::uint32_t Little(const std::vector<char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

void RestorePackedSamples(std::vector<char>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return;
    // Zero can mean no marker, since chunks start at byte 12.
    std::size_t marker = 0;
    std::uint32_t channels = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Little(bytes, at + 4, 4);
        const std::size_t start = at + 8;
        if (size > bytes.size() - start) return;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            channels = Little(bytes, start + 2, 2);
            bits = Little(bytes, start + 14, 2);
        } else if (std::memcmp(bytes.data() + at, "DRdf", 4) == 0) {
            marker = at;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (!marker || bits != 16 || channels == 0) return;
            const std::size_t frames = size / (2 * channels);
            for (std::size_t channel = 0; channel < channels; ++channel) {
                std::uint16_t before = 0, beforeThat = 0;
                for (std::size_t frame = 0; frame < frames; ++frame) {
                    const std::size_t i = start + 2 * (frame * channels + channel);
                    // Stored 10, 5, -3 become 10, 5 + 20 = 25 and -3 + 50 - 10 = 37. The cast
                    // wraps modulo 65536, so negative samples come out right too.
                    const auto sample = static_cast<std::uint16_t>(Little(bytes, i, 2) + 2u * before - beforeThat);
                    bytes[i] = static_cast<char>(sample & 0xFF);
                    bytes[i + 1] = static_cast<char>(sample >> 8);
                    beforeThat = before;
                    before = sample;
                }
            }
            // Renaming the marker keeps a second call from decoding the samples again; its size
            // stays, so the chunk walk still works.
            std::memcpy(bytes.data() + marker, "JUNK", 4);
            return;
        }
        at = start + size + (size & 1u);
    }
}

}  // namespace engine
