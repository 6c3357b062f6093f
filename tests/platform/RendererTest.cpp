#include "TestDirectory.h"
#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Window.h"
#include "engine/render/SceneLook.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderLibrary.h"

namespace {

// Channels run from 0 to 255 but are kept as int, so tests can add and subtract them: zenith.b -
// zenith.r may be negative and r + g + b may reach 765 without wrapping.
struct Pixel {
    int r, g, b;
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drawn without any display, so the test runs the same on a desktop and in CI.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            window_ = std::make_unique<engine::platform::Window>();
        } catch (const engine::platform::WindowError& error) {
            GTEST_SKIP() << "no GL context here: " << error.what();
        }
        // One folder per test: ctest runs tests side by side.
        dir_ = TestDirectory("platform-render");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        config_.resourceRoots = {DR_ASSETS_DIR, std::filesystem::path(DR_TEST_DATA_DIR) / "platform"};
        config_.homeDirectory = dir_;
        config_.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config_);
        engine_->System<engine::Input>().SetScreenSize(glm::vec2(window_->size()));
        renderer_ = std::make_unique<engine::platform::Renderer>(*engine_);
    }
    void TearDown() override {
        renderer_.reset();
        engine_.reset();
        window_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Draws one frame and reads it back through a screenshot file, top row first.
    void Shoot() {
        engine_->Step(1.0f / 30.0f);
        renderer_->Draw(window_->drawableSize());
        const auto file = dir_ / "frame.png";
        ASSERT_TRUE(renderer_->SaveScreenshot(file, window_->drawableSize()));
        int channels = 0;
        pixels_.reset(stbi_load(file.string().c_str(), &width_, &height_, &channels, 3));
        ASSERT_TRUE(pixels_) << "the screenshot " << file << " is not a readable PNG";
    }
    // The back buffer as it stands, through a screenshot file.
    std::vector<unsigned char> ReadBack() {
        const auto file = dir_ / "read.png";
        EXPECT_TRUE(renderer_->SaveScreenshot(file, window_->drawableSize()));
        int width = 0, height = 0, channels = 0;
        std::unique_ptr<unsigned char, FreeImage> read(stbi_load(file.string().c_str(), &width, &height, &channels, 3));
        if (!read) return {};
        return {read.get(), read.get() + static_cast<std::size_t>(width) * height * 3};
    }
    // Where a world point lands in the screenshot, top row first.
    glm::ivec2 Project(glm::vec3 world) {
        const auto& list = renderer_->scene().lastList();
        const glm::vec4 clip = list.projection * list.view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * width_), static_cast<int>((0.5f - ndc.y * 0.5f) * height_)};
    }
    Pixel At(int x, int y) const {
        const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<engine::platform::Window> window_;
    std::filesystem::path dir_;
    engine::EngineConfig config_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::platform::Renderer> renderer_;
    // stb_image allocates the pixels itself, so they must go back through its own free function
    // and not through delete.
    struct FreeImage {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, FreeImage> pixels_;
    int width_ = 0, height_ = 0;
};

TEST_F(RendererTest, DrawsTheSceneSkyAndUiWhereTheyBelong) {
    engine_->LoadScene("RenderCheck");
    engine_->System<engine::SceneLook>().SetSkybox(
        engine_->resources().Load<engine::Material>("Materials/Sky"));
    Shoot();
    ASSERT_EQ(width_, 720);
    ASSERT_EQ(height_, 1280);

    const Pixel cube = At(360, 640);
    EXPECT_GT(cube.r, 150) << "the lit red cube fills the middle";
    EXPECT_LT(cube.g + cube.b, 40);

    const Pixel zenith = At(50, 2), horizon = At(50, 638);
    EXPECT_GT(zenith.b - zenith.r, 80) << "the sky turns to its top colour upwards";
    EXPECT_GT(horizon.r, 230) << "and is its horizon colour straight ahead";
    EXPECT_GT(horizon.b, 230);

    const Pixel hidden = At(360, 86);
    EXPECT_LT(hidden.r - hidden.b, 40) << "a cube on an inactive object is not drawn";

    const Pixel standIn = At(94, 418), mirrored = At(720 - 94, 418);
    EXPECT_GT(standIn.r - standIn.g, mirrored.r - mirrored.g + 50)
        << "a mesh the renderer lacks is a see-through box of its authored bounds";
    EXPECT_GT(standIn.g, 60) << "that lets the sky show through";

    const Pixel image = At(50, 1230);
    EXPECT_EQ(image.r + image.b, 0) << "the green image sits in the bottom-left corner";
    EXPECT_EQ(image.g, 255);

    const Pixel liquid = At(670, 1230), above = At(670, 1130);
    EXPECT_GT(liquid.b, 200) << "the bar is full to half its height";
    EXPECT_LT(above.b, 30);

    int yellow = 0;
    for (int y = 885; y < 1035; ++y)
        for (int x = 160; x < 560; ++x) {
            const Pixel p = At(x, y);
            yellow += p.r > 200 && p.g > 200 && p.b < 60;
        }
    EXPECT_GT(yellow, 500) << "the label's glyphs are drawn in its rectangle";

    // Turned to look up, the horizon's pixel shows the top colour at once, and where the cube
    // was the sky shows: under a sky the colour is not cleared, so the sky must cover it all.
    engine::SceneObject& eye = engine_->System<engine::CameraSystem>().mainCamera()->object();
    eye.SetLocalEulerAngles(eye.localEulerAngles() + glm::vec3(-60, 0, 0));
    Shoot();
    const Pixel raised = At(50, 638);
    EXPECT_GT(raised.b - raised.r, 80) << "looking up, the middle of the view is high in the sky";
    const Pixel uncovered = At(360, 640);
    EXPECT_GT(uncovered.b - uncovered.r, 80) << "the cube's old pixels are the sky's";
}

TEST_F(RendererTest, WithoutACameraOnlyTheUiIsDrawn) {
    engine_->LoadScene("RenderCheck");
    // Switched off after loading and before the first Shoot, so no frame with a camera is drawn.
    // The middle must then be pure black, while the green UI image still shows.
    engine_->scene().FindByName("Camera")->SetActive(false);
    Shoot();
    const Pixel middle = At(360, 640);
    EXPECT_EQ(middle.r + middle.g + middle.b, 0);
    EXPECT_EQ(At(50, 1230).g, 255);
}

// The window makes the world's programs ahead, after a first frame without the world (the boot
// screen); what they draw then must be what programs made on first use draw.
TEST_F(RendererTest, ProgramsMadeAheadDrawAsProgramsMadeOnFirstUse) {
    const auto secondFrame = [&](bool madeAhead) {
        renderer_.reset();
        engine_ = std::make_unique<engine::Engine>(config_);
        engine_->System<engine::Input>().SetScreenSize(glm::vec2(window_->size()));
        renderer_ = std::make_unique<engine::platform::Renderer>(*engine_);
        engine_->LoadScene("RenderCheck");
        engine_->System<engine::SceneLook>().SetSkybox(engine_->resources().Load<engine::Material>("Materials/Sky"));
        engine::SceneObject* camera = engine_->scene().FindByName("Camera");
        camera->SetActive(false);
        Shoot();
        if (madeAhead) renderer_->MakePrograms();
        camera->SetActive(true);
        Shoot();
        return std::vector<unsigned char>(pixels_.get(), pixels_.get() + std::size_t(width_) * std::size_t(height_) * 3);
    };
    const std::vector<unsigned char> onFirstUse = secondFrame(false);
    const std::vector<unsigned char> madeAhead = secondFrame(true);
    ASSERT_EQ(madeAhead.size(), onFirstUse.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < madeAhead.size(); ++i) differ += madeAhead[i] != onFirstUse[i];
    EXPECT_EQ(differ, 0u) << "bytes that differ";
}

// Programs kept on disk by one start are linked from their binaries by the next, and draw what
// compiled ones draw; a kept file that is damaged, cut short or another program's is refused,
// the program compiled and the file written anew; a directory that cannot be written costs
// one warning and nothing else.
TEST_F(RendererTest, ProgramsKeptOnDiskDrawAsCompiledOnesAndABadFileIsCompiledAgain) {
    namespace fs = std::filesystem;
    const fs::path kept = dir_ / "programs";
    std::vector<std::string> warnings;
    const auto frame = [&](const fs::path& cache) {
        renderer_.reset();
        engine_ = std::make_unique<engine::Engine>(config_);
        engine_->log().AddSink([&](engine::LogLevel level, const std::string& text) {
            if (level != engine::LogLevel::Info && text.find("program") != std::string::npos) warnings.push_back(text);
        });
        engine_->System<engine::Input>().SetScreenSize(glm::vec2(window_->size()));
        renderer_ = std::make_unique<engine::platform::Renderer>(*engine_);
        if (!cache.empty()) renderer_->KeepPrograms(cache);
        engine_->LoadScene("RenderCheck");
        engine_->System<engine::SceneLook>().SetSkybox(engine_->resources().Load<engine::Material>("Materials/Sky"));
        Shoot();
        return std::vector<unsigned char>(pixels_.get(), pixels_.get() + std::size_t(width_) * std::size_t(height_) * 3);
    };
    const auto files = [&] {
        std::vector<fs::path> found;
        if (fs::is_directory(kept))
            for (const auto& entry : fs::directory_iterator(kept)) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto inode = [](const fs::path& file) {
        struct stat s {};
        return ::stat(file.c_str(), &s) == 0 ? s.st_ino : 0;
    };
    const auto overwrite = [](const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    const auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    const std::vector<unsigned char> compiled = frame({});
    ASSERT_TRUE(files().empty());
    ASSERT_EQ(frame(kept), compiled) << "the first start, which compiles and keeps its programs";
    const std::vector<fs::path> made = files();
    ASSERT_GE(made.size(), 3u) << "the UI's, the mesh's and the sky's programs at least";

    struct Case {
        const char* what;
        std::function<void()> spoil;  // done to the kept files before the start
        bool rewritten;               // every file is written anew by the start
    };
    const Case cases[] = {
        {"kept as written", [] {}, false},
        {"a byte of every binary changed",
         [&] {
             for (const fs::path& f : made) {
                 std::string bytes = read(f);
                 bytes[bytes.size() - 40] = static_cast<char>(bytes[bytes.size() - 40] ^ 0x5a);
                 overwrite(f, bytes);
             }
         },
         true},
        {"every file cut short",
         [&] {
             for (const fs::path& f : made) overwrite(f, read(f).substr(0, read(f).size() / 2));
         },
         true},
        {"every file empty",
         [&] {
             for (const fs::path& f : made) overwrite(f, "");
         },
         true},
        {"each file holding the next one's program",
         [&] {
             std::vector<std::string> bytes;
             for (const fs::path& f : made) bytes.push_back(read(f));
             for (std::size_t i = 0; i < made.size(); ++i) overwrite(made[i], bytes[(i + 1) % made.size()]);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        std::vector<ino_t> before;
        for (const fs::path& f : made) before.push_back(inode(f));
        EXPECT_EQ(frame(kept), compiled);
        ASSERT_EQ(files(), made) << "no file more, none less";
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(inode(made[i]) != before[i], c.rewritten) << made[i];
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    // A file where the directory should be.
    const fs::path blocked = dir_ / "blocked";
    overwrite(blocked, "not a directory");
    EXPECT_EQ(frame(blocked), compiled);
    ASSERT_EQ(warnings.size(), 1u) << "one warning, however many programs could not be kept";
    EXPECT_NE(warnings[0].find(blocked.string()), std::string::npos) << warnings[0];
}

// Making programs ahead leaves out those kept on disk, which link from their files when a frame
// first needs them: with the files taken away after MakePrograms, the world's first frame
// compiles and keeps its programs again only if they were not made ahead. Either way it draws
// what compiled programs draw.
TEST_F(RendererTest, ProgramsKeptOnDiskAreLeftToTheirFirstFrame) {
    namespace fs = std::filesystem;
    const fs::path kept = dir_ / "programs";
    const auto count = [&] {
        std::size_t n = 0;
        if (fs::is_directory(kept)) n = static_cast<std::size_t>(std::distance(fs::directory_iterator(kept), {}));
        return n;
    };
    const auto start = [&](const fs::path& cache) {
        renderer_.reset();
        engine_ = std::make_unique<engine::Engine>(config_);
        engine_->System<engine::Input>().SetScreenSize(glm::vec2(window_->size()));
        renderer_ = std::make_unique<engine::platform::Renderer>(*engine_);
        if (!cache.empty()) renderer_->KeepPrograms(cache);
        engine_->LoadScene("RenderCheck");
        engine_->System<engine::SceneLook>().SetSkybox(engine_->resources().Load<engine::Material>("Materials/Sky"));
    };
    const auto pixels = [&] {
        return std::vector<unsigned char>(pixels_.get(), pixels_.get() + std::size_t(width_) * std::size_t(height_) * 3);
    };

    // A first frame without the world, as the boot screen's, then the world's.
    const auto secondFrame = [&](const fs::path& cache) {
        start(cache);
        engine::SceneObject* camera = engine_->scene().FindByName("Camera");
        camera->SetActive(false);
        Shoot();
        renderer_->MakePrograms();
        if (!cache.empty()) fs::remove_all(cache);
        camera->SetActive(true);
        Shoot();
        return pixels();
    };
    const std::vector<unsigned char> compiled = secondFrame({});

    for (const bool allKept : {false, true}) {
        SCOPED_TRACE(allKept ? "every program kept" : "nothing kept");
        fs::remove_all(kept);
        if (allKept) {
            start(kept);
            renderer_->MakePrograms();
            ASSERT_GE(count(), 6u) << "the scene's and the UI's programs";
        }
        EXPECT_TRUE(secondFrame(kept) == compiled) << "the world's frame differs from compiled programs'";
        if (allKept)
            EXPECT_GE(count(), 2u) << "the mesh's and the sky's programs were made ahead";
        else
            EXPECT_EQ(count(), 0u) << "programs were left to the frame with nothing kept";
    }
}

// Facts a player sees in the world: a gate's label where the gate stands, two grounds that
// meet in one plane without flicker, a character's shadow, a picture's own colour.
TEST_F(RendererTest, LabelsStandWhereTheirGateProjectsGroundsDoNotFightShadowsAndPicturesShow) {
    engine_->LoadScene("WorldCheck");
    Shoot();
    const glm::ivec2 gate = Project({2.0f, 1.5f, 12.0f});
    int yellow = 0, dark = 0;
    // Searches a window of 160 by 120 pixels around the projected gate, so the label may be offset
    // a little but must follow the gate on screen.
    for (int y = gate.y - 60; y < gate.y + 60; ++y)
        for (int x = gate.x - 80; x < gate.x + 80; ++x) {
            const Pixel p = At(x, y);
            yellow += p.r > 200 && p.g > 200 && p.b < 80;
            dark += p.r + p.g + p.b < 40;
        }
    EXPECT_GT(yellow, 400) << "the label's glyphs are around " << gate.x << "," << gate.y;
    const glm::ivec2 elsewhere = Project({-2.0f, 1.5f, 12.0f});
    // Yellow glyphs have red above 200, so a red of 0 at the mirrored x rules the label out at
    // that point.
    EXPECT_EQ(At(elsewhere.x, elsewhere.y).r, 0) << "and only there";

    // Where the track runs onto the arena (z 25 to 35) both tops lie at y 0: one colour must
    // win along the whole overlap, not stripes of each.
    int blue = 0, green = 0;
    // Takes 32 steps in z and 11 in x, 352 samples, keeping a unit away from both ends of the
    // overlap. Both step sizes are exact in binary, so the count does not drift.
    for (float z = 26.0f; z < 34.0f; z += 0.25f)
        for (float x = -2.5f; x <= 2.5f; x += 0.5f) {
            const glm::ivec2 at = Project({x, 0.0f, z});
            const Pixel p = At(at.x, at.y);
            blue += p.b > 200 && p.g < 60;
            green += p.g > 200 && p.b < 60;
        }
    EXPECT_TRUE(blue == 0 || green == 0) << blue << " blue and " << green << " green samples fight";
    // Guards the check above, which would also pass if neither colour were found. Up to 51 of the
    // 352 samples may be something else, such as a blended edge.
    EXPECT_GT(blue + green, 300);

    // Both points share the same z, so the track's own shade is nearly equal and the difference of
    // more than 60 in blue comes from the shadow.
    const glm::ivec2 shadow = Project({-1.0f, 0.0f, 15.0f}), open = Project({1.5f, 0.0f, 15.0f});
    EXPECT_LT(At(shadow.x, shadow.y).b + 60, At(open.x, open.y).b) << "the runner's blob shadow darkens the track";

    const Pixel picture = At(50, 50);
    EXPECT_GT(picture.r, 200) << "the sprite shows its picture's red top row";
    EXPECT_LT(picture.g + picture.b, 40);
}

TEST_F(RendererTest, ModelFilesDrawWithTheirOwnColours) {
    engine_->LoadScene("ModelCheck");
    Shoot();
    const glm::ivec2 coin = Project({1.2f, 2.3f, 5.0f}), glove = Project({1.6f, 1.0f, 4.0f});
    const Pixel gold = At(coin.x, coin.y), red = At(glove.x, glove.y);
    EXPECT_GT(gold.r, 150) << "the example coin is gold";
    EXPECT_GT(gold.g, 100);
    EXPECT_LT(gold.b, 80);
    EXPECT_GT(red.r, 120) << "the example glove is red";
    EXPECT_LT(red.g + red.b, 60);
}

// A game program on a body reads its material's slots as uniforms; one that does not compile
// is reported with its file and the driver's message, and its body keeps its plain colour.
TEST_F(RendererTest, BodyProgramsDrawTheirEffectAndABrokenOneFallsBackToItsColour) {
    using engine::ShaderPropertyKind;
    auto& shaders = engine_->System<engine::ShaderLibrary>();
    // The white _Tint is only the default. The bands are later expected in magenta, so the test
    // also proves that the material's value replaces it: a white band has too much green to be
    // counted.
    shaders.Add(engine::Shader("Test/Stripes", engine::ShaderRole::Body,
                               {{"_Tint", ShaderPropertyKind::Color, glm::vec4(1.0f), {}},
                                {"_Stripes", ShaderPropertyKind::Float, {1, 0, 0, 0}, {}}},
                               false, "Shaders/Stripes"));
    shaders.Add(engine::Shader("Test/Broken", engine::ShaderRole::Body,
                               {{"_Color", ShaderPropertyKind::Color, glm::vec4(1.0f), {}}}, false, "Shaders/Broken"));
    std::vector<std::string> errors;
    // Attached before the scene loads, so an error is caught whether it is raised while loading or
    // on the first draw.
    engine_->log().AddSink([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Error) errors.push_back(text);
    });
    engine_->LoadScene("ProgramCheck");
    Shoot();
    int magenta = 0, cyan = 0;
    // Walks across the body in about 36 samples at one height and depth. Pixels on a blended band
    // edge match neither colour and are not counted, which is why just over 8 of each are enough.
    for (float x = -2.4f; x < -0.6f; x += 0.05f) {
        const glm::ivec2 at = Project({x, 1.0f, 7.9f});
        const Pixel p = At(at.x, at.y);
        magenta += p.r > 200 && p.g < 50 && p.b > 200;
        cyan += p.r < 50 && p.g > 200 && p.b > 200;
    }
    EXPECT_GT(magenta, 8) << "the program's bands in the material's tint";
    EXPECT_GT(cyan, 8) << "and between them its own colour";
    const glm::ivec2 broken = Project({1.5f, 1.0f, 7.9f});
    const Pixel orange = At(broken.x, broken.y);
    EXPECT_GT(orange.r, 230) << "the broken program's body keeps its material's colour";
    EXPECT_NEAR(orange.g, 128, 10);
    EXPECT_LT(orange.b, 20);
    // One broken program must give one report. The assert also ends the test before errors[0]
    // could be read from an empty vector.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Shaders/Broken.glsl"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("_Tnit"), std::string::npos) << "the driver's message: " << errors[0];
}

// The finish line's program (the game's, from assets/Shaders) shows its squares on a body, and a
// particle that names a picture shows that picture, not a soft dot.
TEST_F(RendererTest, TheFinishLinesEffectAndAParticlesPictureShow) {
    engine_->LoadScene("EffectCheck");
    Shoot();
    int red = 0, dark = 0;
    for (float x = -2.4f; x < -0.6f; x += 0.05f) {
        const glm::ivec2 at = Project({x, 1.0f, 7.9f});
        const Pixel p = At(at.x, at.y);
        red += p.r > 150 && p.g + p.b < 180;
        dark += p.r + p.g + p.b < 120;
    }
    EXPECT_GT(red, 6) << "the line's red squares";
    EXPECT_GT(dark, 6) << "and its dark ones: the effect, not the material's plain colour";
    const glm::ivec2 left = Project({1.0f - 0.45f, 1.0f, 6.0f}), right = Project({1.0f + 0.45f, 1.0f, 6.0f});
    const Pixel green = At(left.x, left.y), magenta = At(right.x, right.y);
    EXPECT_GT(green.g, 200) << "the picture's green left half";
    EXPECT_LT(green.r + green.b, 60);
    EXPECT_GT(magenta.r, 200) << "and its magenta right half";
    EXPECT_GT(magenta.b, 200);
    EXPECT_LT(magenta.g, 60);
}

// The shipped menu left alone draws each frame in the part where its stars turn, over a picture
// of the last frame: the pixels come out as a whole frame draws them, whether that picture is a
// copy the back end keeps or the back buffer itself (the offscreen window's pbuffer keeps its
// pixels across a swap, which its window reports as an age of 1).
TEST_F(RendererTest, APartDrawnOverTheLastFrameComesOutAsTheWholeFrame) {
    ASSERT_EQ(window_->BackBufferAge(), 1) << "the offscreen window's back buffer is not known to keep its pixels";
    for (const int age : {0, 1}) {
        SCOPED_TRACE(age == 0 ? "over a kept copy" : "over the back buffer");
        engine_->LoadScene("Boot");
        renderer_->scene().SetPartialRedraws(true);
        renderer_->SetBackBufferAge(age);
        const glm::ivec2 size = window_->drawableSize();
        for (int frame = 0; frame < 90; ++frame) {
            engine_->Step(1.0f / 30.0f);
            if (renderer_->DrawIfChanged(size)) window_->Present();
        }
        const std::uint64_t parts = renderer_->scene().partsDrawn();
        engine_->Step(1.0f / 30.0f);
        ASSERT_TRUE(renderer_->DrawIfChanged(size));
        ASSERT_EQ(renderer_->scene().partsDrawn(), parts + 1) << "the idle menu's frame was drawn whole";
        const std::vector<unsigned char> part = ReadBack();
        renderer_->Draw(size);
        const std::vector<unsigned char> whole = ReadBack();
        ASSERT_EQ(part.size(), whole.size());
        ASSERT_FALSE(part.empty());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < part.size(); ++i) differ += part[i] != whole[i];
        EXPECT_EQ(differ, 0u) << "bytes of the frame drawn in part unlike the whole frame's";
    }
}

}  // namespace
