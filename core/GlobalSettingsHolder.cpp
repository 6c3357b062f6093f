#include "core/GlobalSettingsHolder.h"

#include "engine/Engine.h"

// The cached references live with the engine rather than in class-level variables, so an
// asset loaded by one engine is never handed to another (tests run many in turn).
class GlobalSettingsHolder::Cache : public engine::EngineService {
public:
    using EngineService::EngineService;

    template <class A>
    std::shared_ptr<A> Get(std::shared_ptr<A>& cached, const char* path) {
        if (!cached) cached = engine().resources().Load<A>(path);
        return cached;
    }

    std::shared_ptr<Ostrale::Core::GlobalSettings> globalSettings;
    std::shared_ptr<Ostrale::Core::UISettings> uiSettings;
    std::shared_ptr<Ostrale::Core::LevelSettings> levelSettings;
};

std::shared_ptr<Ostrale::Core::GlobalSettings> GlobalSettingsHolder::GlobalSettings() {
    Cache& cache = engine::Engine::Current().Service<Cache>();
    return cache.Get(cache.globalSettings, kGlobalSettingsPath);
}

std::shared_ptr<Ostrale::Core::UISettings> GlobalSettingsHolder::UISettings() {
    Cache& cache = engine::Engine::Current().Service<Cache>();
    return cache.Get(cache.uiSettings, kUISettingsPath);
}

std::shared_ptr<Ostrale::Core::LevelSettings> GlobalSettingsHolder::LevelSettings() {
    Cache& cache = engine::Engine::Current().Service<Cache>();
    return cache.Get(cache.levelSettings, kLevelSettingsPath);
}

void GlobalSettingsHolder::Forget() {
    Cache& cache = engine::Engine::Current().Service<Cache>();
    cache.globalSettings.reset();
    cache.uiSettings.reset();
    cache.levelSettings.reset();
}
