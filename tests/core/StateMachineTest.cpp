/*
 * Exercises the state machine by making StateBrain objects directly, calling their ticks by hand
 * and comparing journals of events. SetState exits the current state and announces the change at
 * once, while entering waits for the next UpdateState, so a journal taken between the two calls
 * shows each half by itself. Instance answers with a state owned by a living machine, which is why
 * a StateBrain is made before its states are watched. The fixture's engine supplies the time scale
 * and the log used by the pause test.
 */
#include <deque>
#include <functional>

#include "CoreFixture.h"
#include "core/states/GamePlayState.h"
#include "core/states/MainMenuState.h"
#include "core/states/PauseState.h"
#include "core/states/StateBrain.h"

using namespace Ostrale::Core::States;
using Journal = std::vector<std::string>;

// Writes every event of the watched states into one journal as "Prefix.Event".
class StateWatcher {
public:
    void Watch(StateHandler& handler, std::string name) {
        probes_.push_back({std::move(name), &journal});
        handler.Add(&probes_.back(), &EventProbe::Hit);
    }
    Journal journal;

private:
    // Handlers point at these probes, and the probes at the journal, so neither may move while a
    // watched machine is alive. A deque keeps its elements in place as it grows.
    std::deque<EventProbe> probes_;
};

// P is pasted onto the event names and also quoted for the label: MainMenu gives
// MainMenu_OnEntered, written as "MainMenu.Entered". The do-while makes the macro a single
// statement.
#define WATCH_STATE(watcher, state, P)                                    \
    do {                                                                  \
        (watcher).Watch((state).P##_OnBeforeEntered, #P ".BeforeEntered"); \
        (watcher).Watch((state).P##_OnEntered, #P ".Entered");             \
        (watcher).Watch((state).P##_OnExited, #P ".Exited");               \
        (watcher).Watch((state).P##_OnFixedExecuted, #P ".Fixed");         \
        (watcher).Watch((state).P##_OnExecuted, #P ".Executed");           \
        (watcher).Watch((state).P##_OnLateExecuted, #P ".Late");           \
    } while (false)

class StateMachineTest : public CoreTest {
protected:
    void WatchAll(StateBrain& brain) {
        WATCH_STATE(watcher, *MainMenuState::Instance(), MainMenu);
        WATCH_STATE(watcher, *GamePlayState::Instance(), Gameplay);
        WATCH_STATE(watcher, *PauseState::Instance(), Pause);
        watcher.Watch(brain.OnStateChanged, "changed");
    }
    // The journal since the last call.
    Journal Take() { return std::exchange(watcher.journal, {}); }

    // A member of the fixture, so it outlives the machines that the tests hold as locals and that
    // point into it.
    StateWatcher watcher;
};

TEST_F(StateMachineTest, AStateIsExitedAtOnceAndTheNextEnteredAtItsFirstFrameTick) {
    StateBrain brain;
    WatchAll(brain);
    brain.UpdateState();
    brain.FixedUpdateState();
    brain.LateUpdateState();
    brain.ExitState();
    EXPECT_EQ(Take(), Journal{}) << "nothing is current before the first change";

    brain.SetState(MainMenuState::Instance());
    EXPECT_EQ(brain.previousState(), nullptr);
    EXPECT_EQ(Take(), Journal{"changed"});
    brain.UpdateState();
    EXPECT_EQ(Take(), (Journal{"MainMenu.BeforeEntered", "MainMenu.Entered", "MainMenu.Executed"}));

    brain.SetState(GamePlayState::Instance());
    EXPECT_EQ(brain.previousState(), MainMenuState::Instance());
    EXPECT_EQ(Take(), (Journal{"MainMenu.Exited", "changed"}));
    brain.FixedUpdateState();
    brain.LateUpdateState();
    EXPECT_EQ(Take(), (Journal{"Gameplay.Fixed", "Gameplay.Late"})) << "physics and late ticks do not wait for entering";
    // The first tick enters the state and executes it; the second only executes it.
    brain.UpdateState();
    brain.UpdateState();
    EXPECT_EQ(Take(), (Journal{"Gameplay.BeforeEntered", "Gameplay.Entered", "Gameplay.Executed", "Gameplay.Executed"}));
}

TEST_F(StateMachineTest, SetStateChecksNothing) {
    struct Case {
        const char* name;
        std::function<void(StateBrain&)> run;
        Journal expected;
    };
    // The second case shows that an exit handler cannot rely on its state having been entered: the
    // menu gets Exited with no Entered before it.
    const Case cases[] = {
        {"the current state again is exited and entered anew",
         [](StateBrain& b) {
             b.SetState(MainMenuState::Instance());
             b.UpdateState();
             b.SetState(MainMenuState::Instance());
             b.UpdateState();
         },
         {"changed", "MainMenu.BeforeEntered", "MainMenu.Entered", "MainMenu.Executed", "MainMenu.Exited", "changed",
          "MainMenu.BeforeEntered", "MainMenu.Entered", "MainMenu.Executed"}},
        {"a state replaced before its first tick is exited without being entered",
         [](StateBrain& b) {
             b.SetState(MainMenuState::Instance());
             b.SetState(GamePlayState::Instance());
             b.UpdateState();
         },
         {"changed", "MainMenu.Exited", "changed", "Gameplay.BeforeEntered", "Gameplay.Entered", "Gameplay.Executed"}},
    };
    for (const Case& c : cases) {
        // Frees the probes of the previous round, whose machine has already gone out of scope. The
        // journal stays at the same address, inside the fixture's member.
        watcher = StateWatcher();
        StateBrain brain;
        WatchAll(brain);
        c.run(brain);
        EXPECT_EQ(Take(), c.expected) << c.name;
    }
}

// Writes the time scale at the moment an event fires.
struct ScaleProbe {
    std::string name;
    Journal* journal;
    // Reads the scale when the event fires, so the entry shows whether time was changed before or
    // after the handlers ran. to_string prints six decimals, hence "0.000000".
    void Hit() {
        journal->push_back(name + " at scale " + std::to_string(engine::Engine::Current().time().timeScale()));
    }
};

TEST_F(StateMachineTest, PauseStopsTimeOnceAndItsExitLogsAndRestoresTimeBeforeTheNextState) {
    StateBrain brain;
    Journal journal;
    std::deque<ScaleProbe> probes;
    auto watch = [&](StateHandler& handler, const char* name) {
        probes.push_back({name, &journal});
        handler.Add(&probes.back(), &ScaleProbe::Hit);
    };
    watch(PauseState::Instance()->Pause_OnEntered, "Pause.Entered");
    watch(PauseState::Instance()->Pause_OnExited, "Pause.Exited");
    watch(GamePlayState::Instance()->Gameplay_OnEntered, "Gameplay.Entered");
    // Log lines and scale changes share the journal with the state events, so that one comparison
    // checks the order of all of them.
    engine().log().AddSink([&](engine::LogLevel, const std::string& text) { journal.push_back("log " + text); });
    engine().time().onTimeScaleChanged = [&](float scale) { journal.push_back("scale " + std::to_string(scale)); };

    brain.SetState(PauseState::Instance());
    // Three ticks but one "scale 0.000000" entry, because the scale is set on entering and not on
    // each tick.
    for (int tick = 0; tick < 3; ++tick) brain.UpdateState();
    // This call alone yields the log line, the restored scale and then the exit event. Gameplay is
    // entered by the tick after it, when time already runs again.
    brain.SetState(GamePlayState::Instance());
    brain.UpdateState();

    EXPECT_EQ(journal, (Journal{"scale 0.000000", "Pause.Entered at scale 0.000000", "log Pause Exit",
                                "scale 1.000000", "Pause.Exited at scale 1.000000",
                                "Gameplay.Entered at scale 1.000000"}));
}

TEST_F(StateMachineTest, TheFirstStatesMadeAreTheInstancesUntilTheirMachineRetires) {
    auto first = std::make_unique<StateBrain>();
    MainMenuState* firstMenu = MainMenuState::Instance();
    ASSERT_EQ(firstMenu, first->states()[0].get());
    // The second machine makes states of its own, but they do not replace the first ones as
    // instances.
    auto second = std::make_unique<StateBrain>();
    EXPECT_EQ(MainMenuState::Instance(), firstMenu);
    EXPECT_EQ(PauseState::Instance(), first->states()[2].get());

    // Retiring hands the instances to the next machine without freeing the old states, which is
    // why firstMenu can still be compared below.
    first->Retire();
    EXPECT_EQ(MainMenuState::Instance(), second->states()[0].get());
    second->Retire();
    EXPECT_EQ(MainMenuState::Instance(), firstMenu) << "with every machine retired the oldest one still answers";

    // Freeing a machine removes its states from the lookup, so the second one answers although it
    // has retired. Once that is freed too, nothing is left and the answer is null.
    first.reset();
    EXPECT_EQ(MainMenuState::Instance(), second->states()[0].get());
    second.reset();
    EXPECT_EQ(MainMenuState::Instance(), nullptr);
    EXPECT_EQ(PauseState::Instance(), nullptr);
}
