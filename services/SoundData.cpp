/*
 * Checks a sound description's volume and pitch once it is loaded, and registers its fields.
 */
#include "services/SoundData.h"

#include <cstdio>
#include <string>

#include "engine/FieldContext.h"
#include "engine/TypeRegistry.h"

using Ostrale::Core::Sounds::SoundData;

namespace {
std::string Shown(float value) {
    char text[32];
    // The shortest form keeps messages readable: 1.5 gives "1.5", not "1.500000".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
}  // namespace

void SoundData::OnLoaded(engine::ReadContext& context) {
    context.field = "volume";
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(volume >= 0.0f && volume <= 1.0f))
        context.Fail("a sound's volume is 0 to 1, not " + Shown(volume));
    context.field = "pitch";
    if (!(pitch >= -kMaxPitch && pitch <= kMaxPitch))
        context.Fail("a sound's pitch is -3 to 3, not " + Shown(pitch));
    context.field.clear();
}

ENGINE_REFLECT(SoundData, "SoundData") {
    ENGINE_FIELDS(type, audioName, audioClip, audioSource, isLoop, playOnAwake, volume, pitch,
                  inWindowEditor);
}
