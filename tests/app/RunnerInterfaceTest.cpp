/*
 * Tests the runner from the outside, through its command line, its scripts and the trace it
 * writes. A test hands Run a script or arguments and judges the exit code, the error text and the
 * trace records. Mistakes found before the start must give exit code 1 and a single line of error
 * text, while a script command that fails during play becomes an error record and the run goes on
 * to exit code 0. Tests that compare two runs clear the home folder in between, because a run
 * saves progress that the next one would load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "RunnerHarness.h"

// The script is read to its end before the first command plays. In the first case a good dump at
// 0.5 s stands above the mistake, and still the trace must be empty.
TEST_F(RunnerTest, AScriptMistakeNamesItsLineBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"0.5 dump\n\n# fine so far\n1 jump\n", "script.txt:4: unknown command 'jump'"},
        {"1 tap 10\n", "script.txt:1: tap needs X Y"},
        {"1 up now\n", "script.txt:1: up takes no arguments"},
        {"soon dump\n", "script.txt:1: the time must be a number of seconds of 0 or more, not 'soon'"},
        {"-1 dump\n", "script.txt:1: the time must be a number of seconds of 0 or more, not '-1'"},
        {"1 down 10 ten\n", "script.txt:1: Y must be a number, not 'ten'"},
        {"1 drag 50 -2\n", "script.txt:1: SECONDS must be a number of seconds of 0 or more, not '-2'"},
        {"1 focus maybe\n", "script.txt:1: focus needs true or false, not 'maybe'"},
        {"1 screen 720\n", "script.txt:1: screen needs WIDTH HEIGHT"},
        {"1 screen 0 1280\n", "script.txt:1: WIDTH must be from 1 to 65536 pixels, not '0'"},
        {"1 call LevelBrain\n", "script.txt:1: call needs OBJECT OPERATION [ARG]"},
        {"1 call \"Level Brain StartLevel\n", "script.txt:1: a quoted argument is not closed"},
        {"2 dump\n1 dump\n", "script.txt:2: the time goes back before the line above"},
        {"1\n", "script.txt:1: a command is missing after the time"},
        // Past float's range the pointer turns the player's place into NaN.
        {"1 down 1e30 10\n", "script.txt:1: X must be from -1000000 to 1000000 pixels, not '1e30'"},
        {"1 drag 50 1e300\n", "script.txt:1: SECONDS must be a number of seconds from 0 to 1000000, not '1e300'"},
        {"1 tap 10 \x01\n", "script.txt:1: Y must be a number, not '\\x01'"},
        // A non-breaking space pasted from a page reads as a space in the message.
        {"1.5\xC2\xA0press StartButton\n",
         "script.txt:1: the time must be a number of seconds of 0 or more, not '1.5\\xc2\\xa0press'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The end time keeps a script that is wrongly accepted from running on without an end.
        const RunResult run = Run({"--headless", "--until", "2", "--script", Script(c.script).string()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // One newline means one message: the first mistake is reported alone, with no follow-up
        // errors and no log lines beside it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // Holds both when the trace file was never created and when it was created empty, as Run
        // reads the two alike.
        EXPECT_TRUE(run.trace.empty());
    }
}

// What editors write around the lines: none of it is part of a command.
TEST_F(RunnerTest, AByteOrderMarkCarriageReturnsAndNoFinalNewlinePlayAsThePlainScript) {
    const std::string plain = "1.5 press StartButton\n2 drag 100 0.5\n3 quit\n";
    const RunResult expected = Run({"--headless", "--script", Script(plain).string()});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    // Makes sure the press really started the level. Without this, variants whose commands were
    // all ignored could still match a plain run that did nothing either.
    ASSERT_GE(expected.Find({{"kind", "analytics"}, {"status", "Start"}}), 0);
    // In turn: a UTF-8 byte order mark in front, a carriage return before each newline, and no
    // newline after the last command.
    const std::string variants[] = {
        "\xEF\xBB\xBF" + plain,
        "1.5 press StartButton\r\n2 drag 100 0.5\r\n3 quit\r\n",
        "1.5 press StartButton\n2 drag 100 0.5\n3 quit",
    };
    for (const std::string& script : variants) {
        SCOPED_TRACE(script);
        // Takes away the progress the run before saved, so each variant starts from the same empty
        // store as the plain script did.
        std::filesystem::remove_all(home());
        const RunResult run = Run({"--headless", "--script", Script(script).string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Comparing the raw text covers the times, the order and each field at once, so a command
        // that is played a frame late shows up too.
        EXPECT_EQ(run.traceText, expected.traceText);
    }
}

// A recording replayed at another seed says so, also once an editor has put a byte order mark
// before its first line.
TEST_F(RunnerTest, ARecordingReplayedAtAnotherSeedSaysSoWithOrWithoutAByteOrderMark) {
    // The mark sits directly before the comment sign, so the runner has to skip it to see the
    // first line as a comment at all.
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark.empty() ? "plain" : "byte order mark");
        const RunResult run = Run(
            {"--headless", "--script", Script(mark + "# recorded in the window at --dt 0.0333333351 --seed 7\n1 quit\n").string()});
        // The difference is only reported: the replay still plays to its quit command and
        // succeeds.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("the recording was made at --dt 0.0333333351 --seed 7"), std::string::npos) << run.err;
    }
}

// The start button covers the menu from 320 px above the bottom edge to the top: on a screen of
// 360 x 640 a tap at y 1000 is off the screen, on the default 720 x 1280 it starts the level.
TEST_F(RunnerTest, AScreenLineLaysTheUiOutOnThatScreen) {
    // The tap's x of 300 fits both widths, so only the height decides. Pointer y counts up from
    // the bottom edge: 1000 lies between 320 and 1280 on the default screen, but above the top of
    // one that is 640 high.
    for (const bool small : {true, false}) {
        SCOPED_TRACE(small ? "360 x 640" : "720 x 1280");
        // The screen line stands at 0 s, well before the tap, so the layout has changed by the
        // time the tap looks for a button.
        const std::string screen = small ? "0 screen 360 640\n" : "";
        const RunResult run = Run({"--headless", "--script", Script(screen + "1.5 tap 300 1000\n2.5 quit\n").string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // One comparison checks both directions: no start event on the small screen, and one on
        // the default screen.
        EXPECT_EQ(run.Find({{"kind", "analytics"}, {"status", "Start"}}) >= 0, !small);
    }
}

// Arguments are checked before the game starts, so many cases give no end time: a refused run
// needs none.
TEST_F(RunnerTest, ABadArgumentIsOneMessageAndNoRun) {
    struct Case {
        std::vector<std::string> arguments;
        // Only part of the error line. Some cases leave the quoted value out and check no more
        // than the rule that was broken.
        const char* message;
    };
    // A home below a file is refused with the name of that file: for /dev/null/home the message
    // names /dev/null, the part of the path that is in the way. The cases that bring their own
    // home or trace keep Run from adding its own.
    const Case cases[] = {
        {{"--headless", "--speed", "2"}, "unknown argument '--speed'"},
        // Frame times that are 0, a denormal or infinite as 32-bit floats never end the run.
        {{"--headless", "--dt", "0"}, "--dt needs a frame time from 0.0001 to 1 seconds, not '0'"},
        {{"--headless", "--dt", "1e-50"}, "--dt needs a frame time from 0.0001 to 1 seconds, not '1e-50'"},
        {{"--headless", "--dt", "3e-39"}, "--dt needs a frame time from 0.0001 to 1 seconds"},
        {{"--headless", "--dt", "1e39"}, "--dt needs a frame time from 0.0001 to 1 seconds"},
        {{"--headless", "--dt", "1e300"}, "--dt needs a frame time from 0.0001 to 1 seconds"},
        {{"--headless", "--until", "-3"}, "--until needs a number of seconds of 0 or more, not '-3'"},
        {{"--headless", "--seed", "x"}, "--seed needs a whole number"},
        {{"--headless", "--until"}, "--until needs a value"},
        {{"--headless", "--data", "/no/such/dir"}, "--data needs an existing directory, not '/no/such/dir'"},
        {{"--headless", "--script", "/no/such/script"}, "/no/such/script: cannot read the script"},
        {{"--headless", "--script", "/"}, "/: cannot read the script: it is a directory"},
        // The game would play, then fail to save what was won.
        {{"--headless", "--home", "/dev/null"}, "--home needs a directory, and '/dev/null' is a file"},
        {{"--headless", "--home", "/dev/null/home"}, "--home needs a directory, and '/dev/null' is a file"},
        {{"--headless", "--verify-trace", "/", "--script", "/dev/null"},
         "--verify-trace needs the stored trace, a file, not the directory '/'"},
        {{"--headless", "--until", "1", "--trace", "/no/such/dir/trace.jsonl"},
         "cannot create the trace file"},
        {{"--headless", "--dt", "fast"}, "--dt needs a frame time from 0.0001 to 1 seconds, not 'fast'"},
        // One of the two would silently win.
        {{"--headless", "--until", "1", "--dt", "0.1", "--dt", "0.2"}, "--dt is given twice"},
        {{"--screenshot", Dir("a.png").string(), "--until", "1", "--screenshot", Dir("b.png").string()},
         "--screenshot is given twice"},
        {{"--bot", "best", "--bot", "worst"}, "--bot is given twice"},
        // The value was left out, and the next option would be taken for it.
        {{"--headless", "--script", "--until", "1"}, "--script needs a value, and '--until' is an option"},
        {{"--headless", "--until", "1", "--script", ""}, "--script needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Run puts its own options in front, so the case that ends in --until still ends there and
        // has no value to take.
        const RunResult run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the error text begins with the program's name.
        EXPECT_EQ(run.err.rfind("digit-runner: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // A game that starts and quits saves its store, so a missing file here shows that none was
        // played.
        EXPECT_FALSE(std::filesystem::exists(home() / "prefs.json"));
    }
}

// A trace cut short by a full disk must not pass for the run's whole trace: a replay compared
// with it, or a tool reading it, would take the missing end for what the run did.
TEST_F(RunnerTest, ATraceThatCannotBeWrittenInFullFailsTheRunButNotTheGame) {
    // On Linux /dev/full can be opened like a file but refuses each write for lack of space, which
    // gives a full disk without filling one.
    const RunResult run = Run({"--headless", "--until", "1.5", "--trace", "/dev/full"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("digit-runner: cannot write the trace file '/dev/full': No space left on device"),
              std::string::npos)
        << run.err;
    // The game ran and quit as it does: its progress is saved all the same.
    EXPECT_TRUE(std::filesystem::exists(home() / "prefs.json"));
}

TEST_F(RunnerTest, TheSameInputsGiveTheSameTraceByteForByte) {
    // Mixes the kinds of input that could upset the order: a drag lasting from 1.1 to 1.4 s with a
    // tap in the middle of it, direct calls, a press by name, and dumps before and after the
    // change of level.
    const std::string script = Script(
                                   "1.0 down 360 900\n"
                                   "1.1 drag 120 0.3\n"
                                   "1.2 tap 10 20\n"
                                   "1.3 call LevelBrain StartLevel\n"
                                   "1.4 press Nothing\n"
                                   "1.5 dump\n"
                                   "1.6 call LevelBrain LoadNextLevel\n"
                                   "1.7 dump\n")
                                   .string();
    const std::vector<std::string> arguments{"--headless", "--until",  "2",   "--seed",
                                             "42",         "--script", script};
    const RunResult first = Run(arguments);
    // The first run saved its store on quitting; left in place, it would give the second run a
    // different start.
    std::filesystem::remove_all(home());
    const RunResult second = Run(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Both dumps are there only if the script played to its last line, so the comparison below
    // cannot pass on two traces cut short in the same way.
    EXPECT_EQ(first.Kind("dump").size(), 2u);
    EXPECT_EQ(first.traceText, second.traceText);
}

// The first run uses the trace file that Run names, the second sends the trace to standard output,
// where Run picks it up as out.
TEST_F(RunnerTest, ATraceOnStandardOutputIsTheSameTrace) {
    const RunResult toFile = Run({"--headless", "--until", "1.5"});
    std::filesystem::remove_all(home());
    const RunResult toOutput = Run({"--headless", "--until", "1.5", "--trace", "-"});
    // The whole output has to equal the trace, so a single log line printed in between would fail
    // this.
    EXPECT_EQ(toOutput.out, toFile.traceText);
    // Log lines are in the trace then, not printed beside it.
    EXPECT_NE(toFile.out.find("[info] [SocialService] Started"), std::string::npos);
}

// Dumps the shipped scene at 1.1 s, while the main menu is up and the level is built but not
// started.
TEST_F(RunnerTest, ADumpShowsPlacementActivityFieldsAndReferencesAsPaths) {
    const RunResult run = Run({"--headless", "--until", "1.2", "--script", Script("1.1 dump\n").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = run.Kind("dump");
    ASSERT_EQ(dumps.size(), 1u);
    std::map<std::string, nlohmann::json> byPath;
    // Keyed by path, so the checks below do not depend on the order of the objects in the dump.
    for (const auto& object : dumps[0]["objects"]) byPath[object["path"]] = object;

    const auto& camera = byPath.at("Main Camera");
    EXPECT_EQ(camera["tag"], "MainCamera");
    // The player's run camera drives it: 6 up and 8 behind, looking at a point 1 up and 4 ahead.
    EXPECT_EQ(camera["position"], (nlohmann::json{0, 6, -8}));
    // The view drops 6 - 1 = 5 over a distance of 8 + 4 = 12, and the arc tangent of 5/12 is 22.62
    // degrees. Looking down is positive about x.
    EXPECT_NEAR(camera["rotation"][0].get<double>(), 22.62, 0.01);

    // An object that is switched off is still dumped. The first flag is its own, the second also
    // takes its parents into account.
    const auto& hint = byPath.at("UI/Gameplay/TapToHit");
    EXPECT_EQ(hint["active"], false);
    EXPECT_EQ(hint["activeInHierarchy"], false);

    const auto& level = byPath.at("LevelBrain")["components"][0];
    EXPECT_EQ(level["type"], "LevelBrain");
    // A reference to a scene object is written as its path in the scene and one to a content file
    // as its path under the data root, so Level_1 and Levels/Level_1 below are two different
    // things.
    EXPECT_EQ(level["fields"]["tapToHit"], "UI/Gameplay/TapToHit");
    EXPECT_EQ(level["fields"]["currentLevelObject"], "Level_1");
    EXPECT_EQ(level["fields"]["currentLevel"], "Levels/Level_1");

    // Children follow their parent, with world placement composed from the parents'.
    const auto track = byPath.find("Level_1/Track");
    ASSERT_NE(track, byPath.end());
    EXPECT_EQ(track->second["worldPosition"], (nlohmann::json{0, 0, 50}));
    EXPECT_EQ(track->second["name"], "Track");
}

TEST_F(RunnerTest, TheSmokeSceneShowsCreationFirstFramesAndTickOrder) {
    // Ten seconds at the default frame time of 1/30 s make the 300 frames checked at the end.
    const RunResult run = Run({"--headless", "--scene", "Smoke", "--until", "10"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines;
    for (const auto& record : run.Kind("log")) lines.push_back(record["text"]);
    // Five phases of three objects each make 15 lines; the 16th shows that the next frame begins
    // with physics again. Each phase passes through all the objects before the next phase begins.
    const std::vector<std::string> start(lines.begin(), lines.begin() + 16);
    EXPECT_EQ(start, (std::vector<std::string>{
                         "First create", "Second create", "Child create",                          //
                         "First first frame", "Second first frame", "Child first frame",           //
                         "First physics tick 1", "Second physics tick 1", "Child physics tick 1",  //
                         "First frame 1", "Second frame 1", "Child frame 1",                       //
                         "First late tick 1", "Second late tick 1", "Child late tick 1",           //
                         "First physics tick 2"}));
    // Looks through the whole run, not just the first 16 lines, so a late creation would be caught
    // as well.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Sleeper create"), 0);
    EXPECT_EQ(run.Kind("log").back()["frame"], 300);
    // The same record as the one checked above: objects are destroyed as the run ends, and what
    // they log then still reaches the trace under the last frame's number.
    EXPECT_EQ(lines.back(), "Child destroyed");
}

// The quoted argument is a path with a space in it, so it tests the quoting as well as the lookup.
// The failed presses before and after it must not stop the script.
TEST_F(RunnerTest, PressClicksAnActiveButtonAndReportsOneThatIsNot) {
    const RunResult run = Run({"--headless", "--until", "2", "--data", TestData("press").string(), "--script",
                               Script("1.0 press Hidden\n"
                                      "1.1 press \"Canvas/Start Button\"\n"
                                      "1.2 press GameBrain\n")
                                   .string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto errors = run.Kind("error");
    // Two errors for three presses: the one on the active button must not leave any.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0]["where"], "script line 1");
    EXPECT_NE(errors[0]["message"].get<std::string>().find("'Hidden'"), std::string::npos);
    // The scene is the --data root's, not the shipped one.
    EXPECT_NE(errors[0]["message"].get<std::string>().find(
                  "in the loaded scene (" + (TestData("press") / "Scenes/SampleScene.json").string() + ")"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(errors[1]["where"], "script line 3");
    const int start = run.Find({{"kind", "analytics"}, {"status", "Start"}, {"progression", "Level_1"}});
    ASSERT_GE(start, 0);
    EXPECT_EQ(run.trace[static_cast<std::size_t>(start)]["t"], 1.1);
}

// The first three lines each fail for a different reason: an argument the operation does not take,
// an unknown operation and an unknown object. The fourth must still get through and complete the
// level.
TEST_F(RunnerTest, CallReachesTheOperationWithItsArgumentOrSaysWhyNot) {
    const RunResult run = Run({"--headless", "--until", "2", "--script",
                               Script("1.0 call LevelBrain StartLevel yes\n"
                                      "1.1 call LevelBrain Fly\n"
                                      "1.2 call Nobody StartLevel\n"
                                      "1.3 call GameBrain SuccessLevel\n")
                                   .string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> errors;
    // Joins place and message, so that one comparison checks the number of errors, their order and
    // their full text.
    for (const auto& error : run.Kind("error"))
        errors.push_back(error["where"].get<std::string>() + ": " + error["message"].get<std::string>());
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "script line 1: call: LevelBrain.StartLevel: the operation takes no argument",
                          "script line 2: call: no component of 'LevelBrain' has an operation 'Fly'",
                          "script line 3: call: no object 'Nobody' in the loaded scene (" DR_ASSETS_DIR
                          "/Scenes/SampleScene.json)"}));
    EXPECT_GE(run.Find({{"kind", "analytics"}, {"status", "Complete"}, {"progression", "Level_1"}}), 0);
    EXPECT_GE(run.Find({{"kind", "state"}, {"event", "entered"}, {"state", "LevelSuccessState"}}), 0);
}

// A command at time t acts in frame t x 30 + 1: the press at 0.1 s shows up in frame 4 and the
// release at 0.4 s in frame 13.
TEST_F(RunnerTest, PointerCommandsReachTheGameAtTheStartOfTheirFrame) {
    const RunResult run = Run({"--headless", "--scene", "Smoke", "--until", "1", "--script",
                               Script("0.1 down 100 200\n"
                                      "0.2 drag 30 0.1\n"  // already held: moves only
                                      "0.4 up\n"
                                      "0.5 tap 5 6\n"
                                      "0.6 drag -12 0.05\n")  // presses, moves, lets go
                                   .string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> seen;
    for (const auto& record : run.Kind("log")) {
        const std::string text = record["text"];
        // The Smoke scene logs its ticks as well; only the lines that start with the word pointer
        // are kept, each with its frame in front.
        if (text.rfind("pointer", 0) == 0)
            seen.push_back(std::to_string(record["frame"].get<int>()) + " " + text);
    }
    // The first drag spreads 30 px over 0.1 s, or three frames of 10 px, and leaves the pointer
    // held. The last starts where the tap ended, at x 5; its 0.05 s is one and a half frames, so
    // the first frame covers two thirds of -12, giving 5 - 8 = -3, and the second stops at the
    // full distance, -7, with the release one frame later.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "4 pointer down 100 200", "8 pointer move 110 200", "9 pointer move 120 200",
                        "10 pointer move 130 200", "13 pointer up 130 200", "16 pointer down 5 6",
                        "16 pointer up 5 6", "19 pointer down 5 6", "20 pointer move -3 6",
                        "21 pointer move -7 6", "22 pointer up -7 6"}));
}
