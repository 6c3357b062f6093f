/*
 * Registers a sound description's fields by name, so that they can be read from data.
 */
#include "services/SoundData.h"

#include "engine/TypeRegistry.h"

using Ostrale::Core::Sounds::SoundData;

ENGINE_REFLECT(SoundData, "SoundData") {
    ENGINE_FIELDS(type, audioName, audioClip, audioSource, isLoop, playOnAwake, volume, pitch,
                  inWindowEditor);
}
