#pragma once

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

// Reads the length of a WAV file; raises std::runtime_error saying what is wrong with it.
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
