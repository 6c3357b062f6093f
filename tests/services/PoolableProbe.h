#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"
#include "services/IPoolable.h"

// Notes each pool callback with the object's name, its world position and its active flag.
class PoolableProbe : public engine::Behaviour, public Ostrale::Core::Pool::IPoolable {
public:
    struct Call {
        std::string what;
        std::string object;
        glm::vec3 position;
        bool active;
    };
    static std::vector<Call>& Calls() {
        static std::vector<Call> calls;
        return calls;
    }
    void OnPooled() override { Note("pooled"); }
    void OnSpawned() override { Note("spawned"); }

private:
    void Note(const char* what) {
        Calls().push_back({what, object().name(), object().position(), object().activeSelf()});
    }
};
