#include "ShotSession.h"

#include <memory>

#include "ScriptParser.h"
#include "ScriptPlayer.h"
#include "TraceWriter.h"
#include "core/GameBrain.h"
#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Window.h"

namespace {
constexpr float kFrame = 1.0f / 30.0f;  // the headless runner's default, so routes play alike
}

ShotSession::ShotSession(engine::platform::Window& window, std::filesystem::path assets, std::filesystem::path home)
    : window_(&window), assets_(std::move(assets)), home_(std::move(home)) {}

void ShotSession::Run(const Level& level, const std::string& script, double until, bool draws,
                      const FrameHook& afterFrame) {
    std::filesystem::remove_all(home_);
    engine::EngineConfig config;
    config.resourceRoots = {assets_};
    config.homeDirectory = home_;
    config.echoLog = false;
    engine::Engine engine(config);
    engine.preferences().SetInt("levelindex", level.index);
    engine.preferences().SetInt("levelnum", level.number);
    engine.System<engine::Input>().SetScreenSize(glm::vec2(window_->size()));
    TraceWriter trace;
    ScriptPlayer player(engine, trace, ScriptParser::Parse(script, "shot route"));
    // Made after the engine and gone before it, as the window runner does.
    std::unique_ptr<engine::platform::Renderer> renderer;
    if (draws) renderer = std::make_unique<engine::platform::Renderer>(engine);
    engine.LoadScene("Boot");
    while (engine.time().unscaledTime() < until) {
        player.ApplyDue(engine.time().unscaledTime());
        if (player.quitRequested()) break;
        engine.Step(kFrame);
        if (!afterFrame(engine.time().unscaledTime(), renderer.get())) break;
    }
    renderer.reset();
}

ShotSession::Timeline ShotSession::Explore(const Level& level, const std::string& script, double until) {
    Timeline timeline;
    Run(level, script, until, false, [&](double now, engine::platform::Renderer*) {
        auto* brain = Ostrale::Core::GameBrain::Instance();
        const auto* state = brain ? brain->stateBrain().currentState() : nullptr;
        if (state && state == Ostrale::Core::States::LevelSuccessState::Instance() && timeline.success < 0)
            timeline.success = now;
        if (state && state == Ostrale::Core::States::LevelFailedState::Instance() && timeline.failed < 0)
            timeline.failed = now;
        return timeline.success < 0 && timeline.failed < 0;
    });
    return timeline;
}

std::vector<std::string> ShotSession::Shoot(const Level& level, const std::string& script,
                                            const std::vector<Moment>& moments, const std::filesystem::path& folder,
                                            const std::string& prefix) {
    std::vector<std::string> written;
    if (moments.empty()) return written;
    std::size_t next = 0;
    Run(level, script, moments.back().time + 1.0, true, [&](double now, engine::platform::Renderer* renderer) {
        while (next < moments.size() && now + 1e-6 >= moments[next].time) {
            const std::filesystem::path file = folder / (prefix + "-" + std::to_string(next) + ".png");
            renderer->Draw(window_->drawableSize());
            if (renderer->SaveScreenshot(file, window_->drawableSize()))
                written.push_back(file.string() + "|" + moments[next].label);
            ++next;
        }
        return next < moments.size();
    });
    return written;
}
