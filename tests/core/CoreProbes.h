#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"

// Placed in the fixture's level and pool templates: at its creation it writes down which
// services were already up, and it notes when the level is reported built and when the main
// menu is entered, so the start-up order can be read from one journal.
class StartUpProbe : public engine::Behaviour {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }

    std::string label;

    void OnCreate() override;
    void OnDestroyed() override;
    void LevelInitialized() { Journal().push_back(label + " saw the level initialized"); }
    void MainMenuEntered() { Journal().push_back(label + " saw the main menu entered"); }
};

// Writes its name into a shared journal each time the event it is added to fires.
struct EventProbe {
    std::string name;
    std::vector<std::string>* journal;
    void Hit() { journal->push_back(name); }
};
