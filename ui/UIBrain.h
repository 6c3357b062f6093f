#pragma once

#include <memory>

#include "core/Singleton.h"
#include "core/UISettings.h"
#include "engine/Handle.h"
#include "engine/ui/Canvas.h"
#include "ui/UITemplate.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Ostrale::Core::UI {

// The UI service. The UI template works on its own, so nothing in the game reads this yet;
// it holds the canvas and template for UI work to come.
class UIBrain : public Helpers::Singleton<UIBrain> {
public:
    void InitializeBrain() {}

    static void Reflect(engine::TypeBuilder<UIBrain>& type);

private:
    std::shared_ptr<Ostrale::Core::UISettings> UISettings() const;

    engine::Handle<engine::Canvas> mainCanvas;
    engine::Handle<UITemplate> currentTemplate;
};

}  // namespace Ostrale::Core::UI
