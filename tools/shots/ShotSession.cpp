/*
 * Plays a level in a fresh engine over an emptied home folder and lets a callback watch or
 * photograph it after each step. A route takes three passes: Solve surveys the track and finds the
 * routes, Explore replays one without a renderer and notes when its events happen, and Shoot
 * replays it again and takes pictures at the moments it is given. Times found in one pass hold in
 * the next because the routes run at the same frame time from the same clean state. The passes
 * share one home folder, so they must run one after another.
 */
#include "ShotSession.h"

#include <memory>

#include "ScriptParser.h"
#include "ScriptPlayer.h"
#include "TraceWriter.h"
#include "core/GameBrain.h"
#include "core/PrefsBrain.h"
#include "core/states/LevelFailedState.h"
#include "core/states/LevelSuccessState.h"
#include "designer/LevelBot.h"
#include "designer/LevelSession.h"
#include "designer/TrackSurvey.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Window.h"
#include "gameplay/CharacterScript.h"

namespace {
constexpr float kFrame = 1.0f / 30.0f;  // the headless runner's and the bot's default

// The renderer is made after the engine and must be gone before it, as in the window
// runner; this resets it first whichever way the scope is left.
struct RendererBeforeEngine {
    // A reference, because a route's renderer does not exist yet when the guard is made; the guard
    // must see the pointer as it stands at scope exit.
    std::unique_ptr<engine::platform::Renderer>& renderer;
    ~RendererBeforeEngine() { renderer.reset(); }
};
}  // namespace

// The window is kept as a bare pointer, so it must outlive the session.
ShotSession::ShotSession(engine::platform::Window& window, std::vector<std::filesystem::path> roots,
                         std::filesystem::path home)
    : window_(&window), roots_(std::move(roots)), home_(std::move(home)) {}

// Must run before the first scene loads, so that the game finds the chosen level in its
// preferences.
void ShotSession::Prepare(engine::Engine& engine, const Level& level) const {
    engine.preferences().SetInt(Ostrale::Core::PrefsBrain::KEY_LEVELINDEX, level.index);
    engine.preferences().SetInt(Ostrale::Core::PrefsBrain::KEY_LEVELNUM, level.number);
    engine.System<engine::Input>().SetScreenSize(glm::vec2(window_->size()));
}

LevelBalance ShotSession::Solve(const Level& level) {
    std::filesystem::remove_all(home_);
    LevelSession::Config config;
    config.roots = roots_;
    config.home = home_;
    config.dt = kFrame;
    config.levelIndex = level.index;
    LevelSession session(config);
    session.Start();
    LevelBalance balance;
    // The balance counts levels from 1 while the stored index counts from 0, so index 0 is
    // reported as 1.
    balance.index = level.index + 1;
    balance.model = TrackSurvey::Run(session);
    balance.result = BalanceSolver(balance.model).Solve();
    return balance;
}

void ShotSession::RunRoute(const Level& level, const TrackModel& model, const std::vector<float>& lanes, double until,
                           bool draws, const FrameHook& afterFrame) {
    std::filesystem::remove_all(home_);
    std::unique_ptr<engine::platform::Renderer> renderer;
    // Once the hook returns false it is not called again, but the bot still plays its route to the
    // end; only the steps after the result are cut short.
    bool watching = true;
    LevelSession::Config config;
    config.roots = roots_;
    config.home = home_;
    config.dt = kFrame;
    config.levelIndex = level.index;
    config.onEngine = [&](engine::Engine& engine) {
        Prepare(engine, level);
        if (draws) renderer = std::make_unique<engine::platform::Renderer>(engine);
    };
    config.afterStep = [&](engine::Engine& engine) {
        if (watching) watching = afterFrame(engine.time().unscaledTime(), renderer.get());
    };
    LevelSession session(config);
    // Declared after the session so that it is destroyed first: the renderer goes while the
    // session's engine still lives. The renderer pointer itself is declared before the session and
    // would otherwise outlast it.
    RendererBeforeEngine guard{renderer};
    session.Start();
    LevelBot(session, model, lanes).Play();
    // The bot stops at the result; the panel that follows is part of the sheet.
    while (watching && session.engine().time().unscaledTime() < until) session.Step();
}

void ShotSession::RunScript(const Level& level, const std::string& script, double until,
                            const FrameHook& afterFrame) {
    std::filesystem::remove_all(home_);
    engine::EngineConfig config;
    config.resourceRoots = roots_;
    config.homeDirectory = home_;
    config.echoLog = false;
    engine::Engine engine(config);
    Prepare(engine, level);
    TraceWriter trace;
    ScriptPlayer player(engine, trace, ScriptParser::Parse(script, "shot route"));
    std::unique_ptr<engine::platform::Renderer> renderer = std::make_unique<engine::platform::Renderer>(engine);
    RendererBeforeEngine guard{renderer};
    engine.LoadScene("Boot");
    // Input due at the current time goes in before the step, so that step already sees it; a quit
    // request ends the run without another step or picture.
    while (engine.time().unscaledTime() < until) {
        player.ApplyDue(engine.time().unscaledTime());
        if (player.quitRequested()) break;
        engine.Step(kFrame);
        if (!afterFrame(engine.time().unscaledTime(), renderer.get())) break;
    }
}

ShotSession::Timeline ShotSession::Explore(const Level& level, const TrackModel& model,
                                           const std::vector<float>& lanes) {
    Timeline timeline;
    // With an end time of 0 the run adds no steps after the bot stops, and the hook keeps
    // returning true so that every step until then is seen.
    RunRoute(level, model, lanes, 0.0, false, [&](double now, engine::platform::Renderer*) {
        const auto* player = CharacterScript::Instance();
        if (player && player->_isFinish && timeline.finish < 0) timeline.finish = now;
        // The punch count matters only once the finish is reached, so a low count earlier in the
        // run is not taken for the kick. The test for a negative time keeps the first frame of
        // each event.
        if (player && player->_isFinish && player->punchCount < 1 && timeline.kick < 0) timeline.kick = now;
        auto* brain = Ostrale::Core::GameBrain::Instance();
        const auto* state = brain ? brain->stateBrain().currentState() : nullptr;
        if (state && state == Ostrale::Core::States::LevelSuccessState::Instance() && timeline.success < 0)
            timeline.success = now;
        if (state && state == Ostrale::Core::States::LevelFailedState::Instance() && timeline.failed < 0)
            timeline.failed = now;
        return true;
    });
    return timeline;
}

// The hook holds references to the moments, the written list and the counter, so all three must
// outlive the run. It uses the renderer without a null check and so suits only runs that draw.
// Moments must be in ascending time, since only the next one is tested.
ShotSession::FrameHook ShotSession::Camera(const std::vector<Moment>& moments, const std::filesystem::path& folder,
                                           const std::string& prefix, std::vector<std::string>& written,
                                           std::size_t& next) const {
    return [&moments, folder, prefix, &written, &next, this](double now, engine::platform::Renderer* renderer) {
        // The small tolerance keeps rounding in the summed frame times from pushing a picture one
        // frame late. A moment at 0.25 is taken on the eighth frame, at about 0.267; several
        // moments due on one frame are each drawn.
        while (next < moments.size() && now + 1e-6 >= moments[next].time) {
            const std::filesystem::path file = folder / (prefix + "-" + std::to_string(next) + ".png");
            renderer->Draw(window_->drawableSize());
            if (renderer->SaveScreenshot(file, window_->drawableSize()))
                written.push_back(file.string() + "|" + moments[next].label);
            // Advances even when saving fails, so file numbers stay tied to moments: if moment 1
            // fails, files 0 and 2 remain.
            ++next;
        }
        return next < moments.size();
    };
}

std::vector<std::string> ShotSession::Shoot(const Level& level, const TrackModel& model,
                                            const std::vector<float>& lanes, const std::vector<Moment>& moments,
                                            const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> written;
    std::size_t next = 0;
    // The last moment sets the limit, with a second to spare: 12.0 gives 13.0.
    if (!moments.empty())
        RunRoute(level, model, lanes, moments.back().time + 1.0, true, Camera(moments, folder, prefix, written, next));
    return written;
}

std::vector<std::string> ShotSession::Shoot(const Level& level, const std::string& script,
                                            const std::vector<Moment>& moments, const std::filesystem::path& folder,
                                            const std::string& prefix) {
    std::vector<std::string> written;
    std::size_t next = 0;
    if (!moments.empty())
        RunScript(level, script, moments.back().time + 1.0, Camera(moments, folder, prefix, written, next));
    return written;
}
