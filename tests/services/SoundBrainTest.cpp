#include <gmock/gmock.h>

#include "ServicesFixture.h"
#include "services/SoundBrain.h"

using Ostrale::Core::Sounds::Enum_Sounds;
using Ostrale::Core::Sounds::SoundBrain;

namespace {

class SoundBrainTest : public ServicesTest {
protected:
    void Build(const std::string& caseFolder) {
        StartEngine(caseFolder);
        engine::SceneObject& object = scene().CreateObject("SoundBrain");
        // Off the origin, so that a source placed at its parent would differ from one left at the
        // world's origin.
        object.SetPosition({3.0f, 0.0f, 0.0f});
        sounds_ = &object.CreateComponent<SoundBrain>();
        sounds_->InitializeBrain();
    }
    // Gives one flag for each sound in registry order, so a test can check with one comparison
    // that the other sounds were left alone.
    std::vector<bool> Playing() const {
        std::vector<bool> playing;
        for (const auto& holder : sounds_->soundClasses) playing.push_back(holder.audioSource->isPlaying());
        return playing;
    }

    SoundBrain* sounds_ = nullptr;
};

TEST_F(SoundBrainTest, EachSoundGetsAConfiguredSourceOnAChildNamedAfterIt) {
    Build("sounds");
    ASSERT_EQ(sounds_->soundClasses.size(), 3u);
    const auto& first = sounds_->soundClasses[0];
    const engine::AudioSource& source = *first.audioSource;
    EXPECT_EQ(source.object().name(), "42");
    EXPECT_EQ(source.object().parent(), &sounds_->object());
    EXPECT_EQ(source.object().position(), glm::vec3(0.0f));  // made at the origin, world placement kept
    EXPECT_EQ(source.clip.resourcePath, "Sounds/Clips/Beep");
    EXPECT_TRUE(source.loop);
    EXPECT_FALSE(source.playAtStart);
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    EXPECT_FLOAT_EQ(source.pitch, 1.5f);
    // Two sounds share the name "42", and both get a source; the next test relies on this pair.
    EXPECT_EQ(sounds_->soundClasses[1].audioSource->object().name(), "42");
    EXPECT_EQ(sounds_->soundClasses[2].data->audioName, "Music");
    EXPECT_TRUE(sounds_->soundClasses[2].audioSource->playAtStart);
}

TEST_F(SoundBrainTest, SoundsArePlayedAndStoppedByTheFirstMatchingName) {
    Build("sounds");
    Steps(1);  // the play-at-start sound begins at the end of the first frame
    EXPECT_THAT(Playing(), ::testing::ElementsAre(false, false, true));

    // A value beyond the named members goes by its decimal digits.
    sounds_->PlaySound(static_cast<Enum_Sounds>(42));
    // No sound is called "43", and the call passes without an error or a change.
    sounds_->PlaySound(static_cast<Enum_Sounds>(43));
    sounds_->PlaySound(Enum_Sounds::Win);  // a member with no sound of its name
    EXPECT_THAT(Playing(), ::testing::ElementsAre(true, false, true));

    // Started directly, because a call by name reaches the first "42" and not this one. The stop
    // below must then leave it playing.
    sounds_->soundClasses[1].audioSource->Play();
    sounds_->StopSound(static_cast<Enum_Sounds>(42));
    EXPECT_THAT(Playing(), ::testing::ElementsAre(false, true, true));

    sounds_->StopAllSound();
    EXPECT_THAT(Playing(), ::testing::ElementsAre(false, false, false));
    // Stopping again with nothing playing must change nothing.
    sounds_->StopAllSound();
    EXPECT_THAT(Playing(), ::testing::ElementsAre(false, false, false));
}

// A sound the game plays whose description is missing is never heard: with nothing in the log
// either, a deleted or misnamed file went unnoticed. Each one played is named once.
TEST_F(SoundBrainTest, PlayingASoundWithoutADescriptionNamesItOnceInTheLog) {
    Build("sounds");
    std::vector<std::string> warnings;
    engine().log().AddSink([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Warning) warnings.push_back(text);
    });
    for (const Enum_Sounds sound : {Enum_Sounds::Coin, Enum_Sounds::Music, Enum_Sounds::Coin, Enum_Sounds::Win})
        sounds_->PlaySound(sound);
    sounds_->StopSound(Enum_Sounds::Kick);  // stopping a sound that is not there is no news
    EXPECT_THAT(warnings,
                ::testing::ElementsAre(
                    "[SoundBrain] no sound description named 'Coin' in Sounds/SoundDatas/: it is played silently",
                    "[SoundBrain] no sound description named 'Win' in Sounds/SoundDatas/: it is played silently"));
}

TEST_F(SoundBrainTest, AnEmptyFolderLeavesAnEmptyRegistryThatIgnoresEveryName) {
    Build("");
    EXPECT_TRUE(sounds_->soundClasses.empty());
    // Unlike the pool service, this one stays switched on when it has no data.
    EXPECT_TRUE(sounds_->object().activeSelf());
    sounds_->PlaySound(Enum_Sounds{0});
    sounds_->StopSound(Enum_Sounds{0});
    EXPECT_TRUE(sounds_->object().children().empty());
}

}  // namespace
