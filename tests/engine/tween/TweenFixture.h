#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/EngineFixture.h"
#include "engine/EulerAngles.h"
#include "engine/tween/TweenSystem.h"

// Frames of 1/8 s: every time the tests name is an exact binary fraction, so tweens land on
// the values the tests compute.
class TweenTest : public EngineTest {
protected:
    static constexpr float kFrame = 0.125f;

    engine::TweenSystem& tweens() { return engine::Tweens(engine()); }
    engine::SceneObject& Object(const std::string& name, engine::SceneObject* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }
    void Frames(int count) { Steps(count, kFrame); }

    // The angle between two orientations, in degrees.
    static float DegreesBetween(const glm::quat& a, const glm::quat& b) {
        const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
        return glm::degrees(2.0f * std::acos(d));
    }
    static float DegreesFrom(const glm::quat& actual, const glm::vec3& euler) {
        return DegreesBetween(actual, engine::EulerToQuat(euler));
    }
};
