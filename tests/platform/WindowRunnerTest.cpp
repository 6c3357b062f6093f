#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct WindowRun {
    int status = -1;
    std::string err;
};

class WindowRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs tests side by side.
        dir_ = std::filesystem::temp_directory_path() /
               ("dr-platform-runner-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    WindowRun Start(const std::string& arguments) const {
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                    std::string(DR_RUNNER_PATH) + "' --home '" + dir_.string() + "' " +
                                    arguments + " >/dev/null 2>'" + (dir_ / "err.txt").string() + "'";
        WindowRun run;
        const int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(dir_ / "err.txt");
        std::stringstream text;
        text << in.rdbuf();
        run.err = text.str();
        return run;
    }

    std::filesystem::path dir_;
};

TEST_F(WindowRunnerTest, ScreenshotHoldsTheLastFrame) {
    const auto shot = dir_ / "shot.png";
    const WindowRun run =
        Start("--data '" + std::string(DR_TEST_DATA_DIR) + "/platform' --scene RenderCheck --until 0.2 " +
              "--screenshot '" + shot.string() + "'");
    if (run.status == 1 && run.err.find("cannot") != std::string::npos) GTEST_SKIP() << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no readable screenshot at " << shot;
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
    const unsigned char* middle = pixels + (640 * 720 + 360) * 3;
    EXPECT_GT(middle[0], 150) << "the red cube is in the middle";
    EXPECT_LT(middle[1] + middle[2], 40);
    stbi_image_free(pixels);
}

TEST_F(WindowRunnerTest, ScreenshotNeedsTheWindowAndAFileName) {
    const WindowRun headless =
        Start("--headless --until 0.1 --screenshot '" + (dir_ / "x.png").string() + "'");
    EXPECT_EQ(headless.status, 1);
    EXPECT_NE(headless.err.find("--screenshot needs the window"), std::string::npos) << headless.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.png"));

    const WindowRun missing = Start("--until 0.1 --screenshot");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("--screenshot needs a file name"), std::string::npos) << missing.err;
}

}  // namespace
