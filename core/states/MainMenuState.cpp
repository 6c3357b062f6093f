/*
 * Binds the six events for State to fire and then registers the object, so that Instance can
 * return it; destruction takes it off the list.
 */
#include "core/states/MainMenuState.h"

#include "core/states/StateInstances.h"

namespace Ostrale::Core::States {

MainMenuState::MainMenuState() {
    Bind({&MainMenu_OnBeforeEntered, &MainMenu_OnEntered, &MainMenu_OnExited, &MainMenu_OnFixedExecuted, &MainMenu_OnExecuted,
          &MainMenu_OnLateExecuted});
    StateInstances<MainMenuState>::Add(this);
}

MainMenuState::~MainMenuState() { StateInstances<MainMenuState>::Remove(this); }

MainMenuState* MainMenuState::Instance() { return StateInstances<MainMenuState>::Current(); }

}  // namespace Ostrale::Core::States
