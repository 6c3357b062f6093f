/*
 * Builds a child object with an audio source for each loaded sound description, then plays and
 * stops those sources by sound name. InitializeBrain fills the list that the other methods search,
 * so a sound asked for earlier is not found. A failed search makes PlaySound log a warning, while
 * StopSound does nothing.
 */
#include "services/SoundBrain.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "services/EnumValueName.h"

namespace Ostrale::Core::Sounds {

SoundBrain::SoundsHolder::SoundsHolder(engine::AudioSource& source, std::shared_ptr<SoundData> soundData)
    : audioSource(&source), data(std::move(soundData)) {
    // Reads go through the member, because soundData was moved from and is now null.
    source.clip = data->audioClip;
    source.loop = data->isLoop;
    source.playAtStart = data->playOnAwake;
    source.volume = data->volume;
    source.pitch = data->pitch;
}

void SoundBrain::InitializeBrain() {
    const auto datas = engine().resources().LoadAll<SoundData>(LoadPath);
    soundClasses.reserve(soundClasses.size() + datas.size());
    for (const auto& data : datas) {
        engine::SceneObject& holder = object().scene().CreateObject(data->audioName);
        holder.SetParent(&object(), true);
        auto& source = holder.CreateComponent<engine::AudioSource>();
        soundClasses.emplace_back(source, data);
    }
}

void SoundBrain::PlaySound(Enum_Sounds soundName) {
    // A holder whose source has been destroyed stays quiet without a warning, as its description
    // does exist.
    if (SoundsHolder* holder = FindSound(soundName); holder && holder->audioSource)
        holder->audioSource->Play();
    else if (!holder)
        WarnUnheard(soundName);
}

// A sound with no description is ignored when played, so a file deleted or misnamed would go
// unheard and unsaid: the first time each one is asked for, the log names it.
void SoundBrain::WarnUnheard(Enum_Sounds soundName) {
    const int value = static_cast<int>(soundName);
    // The range is tested before the index is used; values below 0 or from 64 up have no slot and
    // return without a warning.
    if (value < 0 || static_cast<std::size_t>(value) >= warned_.size() || warned_[static_cast<std::size_t>(value)]) return;
    warned_[static_cast<std::size_t>(value)] = true;
    const EnumValueName name(soundName);
    engine().log().Warning("[SoundBrain] no sound description named '" + name.str() + "' in " + LoadPath +
                           ": it is played silently");
}

void SoundBrain::StopSound(Enum_Sounds soundName) {
    if (SoundsHolder* holder = FindSound(soundName); holder && holder->audioSource)
        holder->audioSource->Stop();
}

void SoundBrain::StopAllSound() {
    for (SoundsHolder& holder : soundClasses)
        if (holder.audioSource) holder.audioSource->Stop();
}

SoundBrain::SoundsHolder* SoundBrain::FindSound(Enum_Sounds targetSound) {
    // The name is kept in a local because its view may point into it. If two descriptions share an
    // audioName, the first loaded is found.
    const EnumValueName name(targetSound);
    for (SoundsHolder& holder : soundClasses)
        if (holder.data->audioName == name.view()) return &holder;
    return nullptr;
}

ENGINE_REFLECT(SoundBrain, "SoundBrain") {
    type.Operation("InitializeBrain", &SoundBrain::InitializeBrain)
        .Operation("StopAllSound", &SoundBrain::StopAllSound);
}

}  // namespace Ostrale::Core::Sounds
