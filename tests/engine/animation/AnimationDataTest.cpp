/*
 * Loads deliberately broken animation files and checks that each failure is a DataError naming the
 * file, the field and the problem. A table gives, for every file under animation/Broken, how to
 * load it and what the error must say. One loop runs through the table, loads each file, compares
 * the caught error and then loads the file again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../EngineFixture.h"
#include "engine/DataError.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationStateMachine.h"

using ::testing::HasSubstr;

// Adds nothing to EngineTest; it only gives this test a suite name of its own.
class AnimationDataTest : public EngineTest {};

TEST_F(AnimationDataTest, BadFilesNameTheFileTheFieldAndTheProblem) {
    enum class Kind { Machine, Clip, Template };
    struct Case {
        const char* file;
        Kind kind;
        const char* blamedFile;  // where the mistake is, which may be a file the loaded one uses
        const char* field;
        const char* problem;
    };
    // Indexes in field paths count from 0, so transitions[1].to is the target of the second
    // transition. The problem text may be just a part of the message. In the BadClipInside row the
    // machine itself is loaded, but the mistake lies in the clip it uses, so the error must name
    // KeysOutOfOrder.json and that file's own field.
    const Case cases[] = {
        {"UnknownTarget", Kind::Machine, "UnknownTarget.json", "transitions[1].to",
         "there is no state 'Rnu'"},
        {"UnknownSource", Kind::Machine, "UnknownSource.json", "transitions[0].from",
         "there is no state 'Jump'"},
        {"UnknownParameter", Kind::Machine, "UnknownParameter.json", "transitions[0].conditions[0]",
         "there is no parameter 'isPnuch'"},
        {"ModeMismatch", Kind::Machine, "ModeMismatch.json", "transitions[0].conditions[0]",
         "the bool parameter 'isStart' cannot be tested with this mode"},
        {"NoCondition", Kind::Machine, "NoCondition.json", "transitions[0].conditions", "needs a condition"},
        {"DuplicateState", Kind::Machine, "DuplicateState.json", "states[1].name",
         "a second state is called 'Idle'"},
        {"UnknownDefault", Kind::Machine, "UnknownDefault.json", "defaultState", "there is no state 'Idel'"},
        {"TriggerDefault", Kind::Machine, "TriggerDefault.json", "parameters[0].default", "takes no default"},
        {"MissingClip", Kind::Machine, "MissingClip.json", "states[0].clip",
         "there is no data asset at 'animation/Clips/Nowhere'"},
        {"BadClipInside", Kind::Machine, "KeysOutOfOrder.json", "curves[0].keys[2]", "increasing time"},
        {"KeysOutOfOrder", Kind::Clip, "KeysOutOfOrder.json", "curves[0].keys[2]",
         "keys must come in increasing time: 0.4 s follows 0.5 s"},
        {"FlagWithVector", Kind::Clip, "FlagWithVector.json", "curves[0].keys[0]",
         "the active flag takes true or false"},
        {"NoLength", Kind::Clip, "NoLength.json", "length", "the clip has no length"},
        {"EventBeyondEnd", Kind::Clip, "EventBeyondEnd.json", "events[0].time",
         "the event at 1.5 s lies beyond the clip's length of 1 s"},
        {"EventTwice", Kind::Clip, "EventTwice.json", "events[2]",
         "the same event as events[0] ('Hit' at 0.5 s): it would run twice"},
        {"BadArgument", Kind::Clip, "BadArgument.json", "events[0].argument", "not a list"},
        {"SetsPlayback", Kind::Template, "SetsPlayback.json", "playback", "cannot be set from data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string("animation/Broken/") + c.file;
        auto& resources = engine().resources();
        // Kept as a lambda because the same load runs twice. The switch is needed since the asset
        // type is a template argument, which cannot come from a table at run time.
        auto load = [&] {
            switch (c.kind) {
                case Kind::Machine:
                    resources.Load<engine::AnimationStateMachine>(path);
                    break;
                case Kind::Clip:
                    resources.Load<engine::AnimationClip>(path);
                    break;
                case Kind::Template:
                    resources.LoadTemplate(path);
                    break;
            }
        };
        try {
            load();
            // This does not throw, so the loop goes on to the second load and to the remaining
            // files.
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::DataError& error) {
            // The file is compared by its ending part, because the error may carry a longer path
            // in front. The field has to match exactly, so an error blamed on a neighbouring key
            // or entry fails the test.
            EXPECT_THAT(error.file(), HasSubstr(std::string("animation/Broken/") + c.blamedFile));
            EXPECT_EQ(error.field(), c.field);
            EXPECT_THAT(error.problem(), HasSubstr(c.problem));
        }
        EXPECT_THROW(load(), engine::DataError);  // nothing of a bad file is kept to be served later
    }
}
