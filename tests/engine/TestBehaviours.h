/*
 * Supplies two behaviours for engine tests: Recorder logs its callbacks in order into one journal
 * that its instances share, and Linker carries handles and numbers for data to fill.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include <stdexcept>

// A behaviour that writes every callback it gets into a shared journal, as "name:callback".
class Recorder : public engine::Behaviour {
public:
    // The list is a function-local static and outlives a single test, so a test that compares it
    // has to clear it first.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    std::string label;
    bool failOnFrame = false;
    int frames = 0;
    int physicsTicks = 0;

    void OnCreate() override { Note("create"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override {
        ++frames;
        Note("frame");
        // Throwing last means the failing frame is still counted and journalled.
        if (failOnFrame) throw std::runtime_error(label + " broke its frame tick");
    }
    void OnPhysicsTick() override {
        ++physicsTicks;
        Note("physics");
    }
    void OnLateTick() override { Note("late"); }
    void OnFocus(bool focus) override { Note(focus ? "focus:true" : "focus:false"); }
    void OnQuit() override { Note("quit"); }
    void OnDestroyed() override { Note("destroyed"); }
    void Ping() { Note("ping"); }
    void Fail() { throw std::runtime_error("recorder failed on purpose"); }

private:
    // An empty label falls back to the object's name, so an unlabelled Recorder on "Hero" writes
    // "Hero:create".
    void Note(const std::string& what) {
        Journal().push_back((label.empty() ? object().name() : label) + ":" + what);
    }
};

// A behaviour whose fields refer to other objects, for the data-file tests.
class Linker : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> target;
    engine::Handle<Recorder> recorder;
    int number = 0;
    std::vector<int> numbers;
};
