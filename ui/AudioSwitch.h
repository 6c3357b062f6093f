#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Ostrale::Core::UI {

// The player's sound switch, on the toggle of the pause panel: the toggle's wiring calls
// SetAudio with its new state, which mutes or unmutes all sound, swaps the icon and keeps the
// choice in the preferences store, so the game starts the next time as it was left.
class AudioSwitch : public engine::Behaviour {
public:
    static constexpr const char* KEY_AUDIO = "audioOn";

    engine::Handle<engine::Image> icon;
    std::shared_ptr<engine::Sprite> onSprite;
    std::shared_ptr<engine::Sprite> offSprite;
    glm::vec4 onColor{1.0f};
    glm::vec4 offColor{1.0f};

    void SetAudio(bool isEnable);

    static void Reflect(engine::TypeBuilder<AudioSwitch>& type);

    void OnCreate() override;

private:
    void Show(bool isEnable);
};

}  // namespace Ostrale::Core::UI
