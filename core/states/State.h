#pragma once

#include "core/EventBrain.h"
#include "engine/Engine.h"

namespace Ostrale::Core::States {

using StateHandler = EventBrain::StateHandler;

// One game state. Each turns the engine's three ticks and its own entry and exit into six
// events; entering happens at the state's first frame tick after it was set, so physics and
// late ticks that come first fire before it is entered.
class State {
public:
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    virtual void BeforeEnter();
    virtual void Enter();
    virtual void FixedExecute();
    virtual void Execute();
    virtual void LateExecute();
    virtual void Exit();

    // The class name, as traces show it ("GamePlayState").
    virtual const char* Name() const = 0;
    // Set and not yet entered, the state is half-way through a change.
    bool entered() const { return isStateEntered; }

    // A retired state belongs to a state machine whose game brain is going away; its class's
    // Instance passes to a newer object of the class if there is one.
    void Retire() { retired_ = true; }
    bool retired() const { return retired_; }
    // The engine the state was made in (null when none was running, or once it is gone).
    engine::Engine* engine() const { return engine_; }
    void ForgetEngine() { engine_ = nullptr; }

protected:
    struct Events {
        StateHandler* beforeEntered;
        StateHandler* entered;
        StateHandler* exited;
        StateHandler* fixedExecuted;
        StateHandler* executed;
        StateHandler* lateExecuted;
    };
    State() : engine_(engine::Engine::TryCurrent()) {}
    // Called from the concrete constructor, once its event fields exist.
    void Bind(const Events& events) { events_ = events; }

    // Extra steps of a state: after BeforeEnter and before the entered event; at the very
    // start of Exit.
    virtual void OnEntering() {}
    virtual void OnExiting() {}

private:
    engine::Engine* engine_;
    Events events_{};
    bool isStateEntered = false;
    bool retired_ = false;
};

}  // namespace Ostrale::Core::States
