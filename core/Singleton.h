#pragma once

#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace Ostrale::Helpers {

// The base of every behaviour that exists once in the gameplay scene and is reached from
// anywhere. Nothing creates an instance: designers place one object carrying T, and Instance
// finds it on first use. The cache is a handle, so it reads empty again once that object is
// destroyed and the next call searches anew. It is kept by the running engine, not by the
// class, so two engines side by side each find their own.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // The single T, or null when the loaded scene has no active one.
    static T* Instance() {
        std::lock_guard<std::mutex> hold(_lock);
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (!engine) return nullptr;
        engine::Handle<T>& cached = engine->Service<InstanceCache>().instance;
        if (!cached) cached = engine->scene().FindFirst<T>();
        return cached.Get();
    }

    // As Instance, for callers that cannot go on without the service: a missing one is an
    // error that names it, raised at the call (the callback boundary reports it).
    static T& Require() {
        if (T* found = Instance()) return *found;
        const engine::TypeInfo* type = engine::TypeRegistry::Global().Find(typeid(T));
        std::string problem = "No active " + (type ? type->name : std::string("service")) + " in the loaded scene";
        // The scene file is where the designer places the missing object.
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (const std::string file = engine ? engine->scene().FileName() : ""; !file.empty())
            problem += " (" + file + ")";
        throw std::runtime_error(problem);
    }

protected:
    // The engine's cache for T is made with the first T, while its scene is being built, so
    // that the first look-up in the middle of play allocates nothing.
    Singleton() {
        if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->Service<InstanceCache>();
    }

private:
    struct InstanceCache : engine::EngineService {
        using EngineService::EngineService;
        engine::Handle<T> instance;
    };
    static inline std::mutex _lock;
};

}  // namespace Ostrale::Helpers
