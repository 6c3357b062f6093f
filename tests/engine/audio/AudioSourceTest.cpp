/*
 * Checks audio sources without a sound device. The fixture installs a RecordingBackend in the
 * AudioSystem, which writes each start and stop into calls_, while the tests step the engine and
 * compare that list with what the sources report. Speaker() makes the usual source from a template
 * with a half-second clip, and frames last 0.1 s unless told otherwise. Each test finishes by
 * comparing the whole sequence, so an extra or missing request shows, except the first, which
 * looks at loading alone.
 */
#include <gmock/gmock.h>

#include "engine/DataError.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "services/ServicesFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Writes down what the system asks of the device, by source name.
class RecordingBackend : public engine::AudioBackend {
public:
    // The list is held by reference, because the system owns the backend while the test reads the
    // results from the fixture.
    explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
    void Start(const engine::AudioSource& source) override {
        calls_.push_back("start " + source.object().name());
    }
    void Stop(const engine::AudioSource& source) override {
        // The name is read at the time of the stop, so the source must still have its object then,
        // even when destruction is the cause.
        calls_.push_back("stop " + source.object().name());
    }
    // Left out of the list on purpose of clarity: the tests compare starts and stops, and updates
    // would mix in between them.
    void Update(const engine::AudioSource&) override {}

private:
    std::vector<std::string>& calls_;
};

// The clips sit with the sound data under tests/data/services.
class AudioSourceTest : public ServicesTest {
protected:
    void SetUp() override {
        StartEngine();
        engine().System<engine::AudioSystem>().SetBackend(std::make_unique<RecordingBackend>(calls_));
    }
    engine::AudioSource& Speaker(const std::string& name = "Speaker") {
        engine::SceneObject& copy = scene().Instantiate(*engine().resources().LoadTemplate("Audio/Speaker"));
        // Renamed before any step or Play(), as the backend records the name the object has when
        // the sound starts.
        copy.SetName(name);
        return *copy.FindComponent<engine::AudioSource>();
    }

    std::vector<std::string> calls_;
};

TEST_F(AudioSourceTest, AClipIsCheckedAndMeasuredWhenItsDataLoads) {
    engine::AudioSource& source = Speaker();
    EXPECT_EQ(source.clip.resourcePath, "Sounds/Clips/Beep");
    EXPECT_DOUBLE_EQ(source.clip.length, 0.5);

    const struct {
        const char* file;
        const char* problem;
    } broken[] = {
        {"Audio/MissingClip", "there is no sound clip 'Sounds/Clips/Nope.wav'"},
        {"Audio/NotSoundClip", "is not a WAV file"},
        {"Audio/NumberClip", "expected the resource path of a sound clip"},
    };
    for (const auto& b : broken) {
        try {
            engine().resources().LoadTemplate(b.file);
            ADD_FAILURE() << b.file;
        } catch (const engine::DataError& error) {
            EXPECT_THAT(error.file(), HasSubstr(b.file));
            // The field is the same for each row, so the three causes are told apart by the
            // problem text.
            EXPECT_EQ(error.field(), "clip") << b.file;
            EXPECT_THAT(error.problem(), HasSubstr(b.problem)) << b.file;
        }
    }
}

TEST_F(AudioSourceTest, PlayingTimeRunsOnUnscaledTimeAtThePitchUntilTheClipEnds) {
    engine::AudioSource& once = Speaker("Once");
    once.playAtStart = false;
    once.pitch = 2.0f;
    engine::AudioSource& looping = Speaker("Looping");
    looping.playAtStart = false;
    looping.loop = true;
    once.Play();
    looping.Play();

    // With game time stopped, any progress below must come from unscaled time.
    engine().time().SetTimeScale(0.0f);
    Steps(2);  // 0.2 s of sound, 0.4 s of the clip at pitch 2
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.playbackTime(), 0.4, 1e-6);
    // The third step would reach 0.6 s of a clip 0.5 s long, so the source ends by itself.
    Steps(1);
    EXPECT_FALSE(once.isPlaying());
    Steps(5);
    EXPECT_TRUE(looping.isPlaying());
    // Eight steps make 0.8 s, which wraps at 0.5 to 0.3. The wrap asks nothing of the device, so
    // no second "start Looping" is expected.
    EXPECT_NEAR(looping.playbackTime(), 0.3, 1e-6);
    EXPECT_THAT(calls_, ElementsAre("start Once", "start Looping", "stop Once"));
}

TEST_F(AudioSourceTest, OnlyAnActiveEnabledSourceWithAClipPlays) {
    engine::AudioSource& source = Speaker();
    // Switched off so that activating the object again below does not add a start of its own.
    source.playAtStart = false;
    source.SetEnabled(false);
    // Refused outright: no entry is written, and enabling the source later does not bring this
    // call back.
    source.Play();
    EXPECT_FALSE(source.isPlaying());

    source.SetEnabled(true);
    source.Play();
    // Deactivation stops the sound for good. Activating the object again leaves it silent until
    // Play() is called.
    source.object().SetActive(false);
    EXPECT_FALSE(source.isPlaying());

    source.object().SetActive(true);
    source.Play();
    scene().Destroy(source.object());

    engine::AudioSource& silent = scene().CreateObject("NoClip").CreateComponent<engine::AudioSource>();
    silent.Play();
    EXPECT_FALSE(silent.isPlaying());
    // A frame runs before the list is read, so a late start of the source without a clip would be
    // caught.
    Steps(1);
    EXPECT_THAT(calls_, ElementsAre("start Speaker", "stop Speaker", "start Speaker", "stop Speaker"));
}

TEST_F(AudioSourceTest, PlayAtStartBeginsAtTheEndOfTheFrameOnEveryActivationAndAfterASceneLoad) {
    engine::AudioSource& source = Speaker();
    EXPECT_FALSE(source.isPlaying());
    Steps(1);
    EXPECT_TRUE(source.isPlaying());
    // One second is twice the clip's length, so the sound has ended and its stop is already
    // recorded.
    Steps(10);
    EXPECT_FALSE(source.isPlaying());

    // The source is silent by now, so switching it off adds no stop; switching it on arms the
    // start again.
    source.object().SetActive(false);
    source.object().SetActive(true);
    Steps(1);
    EXPECT_TRUE(source.isPlaying());

    // The incoming scene is built before the outgoing one goes: only the old sources stop.
    engine().LoadScene("Speakers");
    Steps(1);
    // The source from the old scene must not be used after the load, so the new one is looked up
    // by name.
    const auto* loaded = scene().FindByName("Loaded")->FindComponent<engine::AudioSource>();
    EXPECT_TRUE(loaded->isPlaying());
    EXPECT_THAT(calls_, ElementsAre("start Speaker", "stop Speaker", "start Speaker", "stop Speaker",
                                    "start Loaded"));
}

}  // namespace
