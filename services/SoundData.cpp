#include "services/SoundData.h"

#include "engine/TypeRegistry.h"

using Ostrale::Core::Sounds::SoundData;

ENGINE_REFLECT(SoundData, "SoundData") {
    type.Field("audioName", &SoundData::audioName)
        .Field("audioClip", &SoundData::audioClip)
        .Field("audioSource", &SoundData::audioSource)
        .Field("isLoop", &SoundData::isLoop)
        .Field("playOnAwake", &SoundData::playOnAwake)
        .Field("volume", &SoundData::volume)
        .Field("pitch", &SoundData::pitch)
        .Field("inWindowEditor", &SoundData::inWindowEditor);
}
