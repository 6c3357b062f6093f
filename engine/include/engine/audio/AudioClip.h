#pragma once

#include <cstdint>
#include <string>

#include "engine/FieldTraits.h"

namespace engine {

// A sound file under a resource root, named like every resource by its path without the
// extension ("Sounds/Clips/Click" is the file Sounds/Clips/Click.wav). Reading one from data
// checks that the file is there and is WAV the mixer plays as its header says (PCM of 8 to 32
// bits or 32-bit float, frames that fit them, all its sound data there), and takes its length
// from the header, so a typo in a sound description fails when the data loads, not when it
// plays.
struct AudioClip {
    static constexpr const char* Extension = ".wav";

    std::string resourcePath;
    double length = 0.0;  // seconds of sound at pitch 1

    explicit operator bool() const { return !resourcePath.empty(); }
};

// Where a WAV file's sound is and how it is laid out, as its header says.
struct WavLayout {
    std::uint32_t format = 0;  // 1 PCM, 3 float, 0xFFFE extensible
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t bits = 0;
    std::uint64_t dataOffset = 0;  // the first byte of the sound data
    std::uint64_t dataBytes = 0;
    double length() const { return static_cast<double>(dataBytes) / (static_cast<double>(sampleRate) * channels * (bits / 8)); }
};

// Reads the layout of a WAV file the mixer plays as its header says; raises
// std::runtime_error saying what is wrong with it.
WavLayout ReadWavLayout(const std::string& file);
// Its length in seconds.
double ReadWavLength(const std::string& file);

template <>
struct FieldTraits<AudioClip> {
    static std::string TypeName() { return "clip"; }
    static void Read(AudioClip& out, const DataValue& v, ReadContext& c);
    static DataValue Write(const AudioClip& in, const WriteContext&) {
        if (!in) return nullptr;
        return in.resourcePath;
    }
};

}  // namespace engine
