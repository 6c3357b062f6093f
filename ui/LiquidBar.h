#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

// A fill bar drawn as a liquid: the UI image on the same object uses a material of the bar
// shader, which this behaviour feeds its look and, every frame, a fill that follows
// targetFillAmount smoothly and a border movement that grows with the distance still to go.
// A full bar can play a two-phase dissolve and start again from empty.
class LiquidBar : public engine::Behaviour {
public:
    enum class Rotation { Right = 0, Left = 1, Up = 2, Down = 3 };

    static constexpr const char* kShaderName = "Shader Graphs/Bar";

    std::shared_ptr<engine::Material> material;
    bool automaticTransitionEffect = false;
    float targetFillAmount = 0.0f;
    float smoothness = 0.0f;
    float currentFillAmount = 0.0f;
    bool instanciatedMaterial = false;
    glm::vec4 barColor{0.0f};
    glm::vec4 backgroundColor{0.0f};
    float resolution = 1.0f;
    bool spherize = false;
    Rotation rotation = Rotation::Right;
    float insideNoiseScale = 25.0f;
    float insideNoiseIntensity = 0.25f;
    float insideNoiseColorVariation = 50.0f;
    float borderNoiseScale = 3.0f;
    float borderDistortionAmount = 0.1f;
    float borderLightReactivity = 10.0f;

    void StartTransition();

    bool onTransitionRunning() const { return onTransition; }

    void OnCreate() override;
    void OnFrame() override;
    void OnQuit() override;

protected:
    void OnActivityChanged(bool activeAndEnabled) override;

private:
    void EndTransition();
    void UpdateMaterial();
    engine::Routine Transition();
    glm::vec2 MaskSize() const;
    void SetMaterialFloat(const char* name, float value);

    engine::Handle<engine::Image> mask;
    glm::vec2 pixelSize{0.0f};
    glm::vec2 ratio{0.0f};
    bool onTransition = false;
};
