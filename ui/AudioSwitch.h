#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Ostrale::Core::UI {

// The player's sound switch: the pause panel's toggle calls SetAudio with its new state, which
// mutes or unmutes all sound, swaps the icon and keeps the choice in the preferences store. It
// sits on an object that is active from the start (the UI's root), not on the toggle, so the
// stored choice holds from the first frame rather than from the first pause.
class AudioSwitch : public engine::Behaviour {
public:
    static constexpr const char* KEY_AUDIO = "audioOn";

    engine::Handle<engine::Toggle> toggle;
    engine::Handle<engine::Image> icon;
    std::shared_ptr<engine::Sprite> onSprite;
    std::shared_ptr<engine::Sprite> offSprite;
    glm::vec4 onColor{1.0f};
    glm::vec4 offColor{1.0f};
    engine::Handle<engine::Image> background;
    glm::vec4 onBackgroundColor{1.0f};
    glm::vec4 offBackgroundColor{1.0f};
    engine::Handle<engine::Text> label;
    std::string onText;
    std::string offText;

    void SetAudio(bool isEnable);

    static void Reflect(engine::TypeBuilder<AudioSwitch>& type);

    void OnCreate() override;

private:
    void Show(bool isEnable);
};

}  // namespace Ostrale::Core::UI
