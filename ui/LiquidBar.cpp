/*
 * Eases currentFillAmount toward targetFillAmount every frame and passes the result to the
 * material as "_Amount", while a routine plays the dissolve. OnCreate settles which material is
 * written to; with none, the writes are skipped and only the numbers move. The frame step and the
 * routine share onTransition: while it is set, the frame step neither moves the fill nor starts
 * another transition. EndTransition clears the flag and both dissolve values together.
 */
#include "ui/LiquidBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/ui/UIRect.h"

namespace {

float RotationDegrees(LiquidBar::Rotation rotation) {
    switch (rotation) {
        case LiquidBar::Rotation::Right: return 0.0f;
        case LiquidBar::Rotation::Left: return 180.0f;
        case LiquidBar::Rotation::Up: return 90.0f;
        case LiquidBar::Rotation::Down: return 270.0f;
    }
    // Reached only by a value outside the four enumerators, which is then drawn like Right.
    return 0.0f;
}

}  // namespace

void LiquidBar::OnCreate() {
    engine::Image* image = object().FindComponent<engine::Image>();
    // With a material of its own, the bar's writes stay with this image. Otherwise it writes into
    // the very material the image holds, so whatever shares that material shows the same fill.
    if (instanciatedMaterial) {
        const engine::Shader* shader = engine().System<engine::ShaderLibrary>().Find(kShaderName);
        if (!shader) throw std::runtime_error(std::string("LiquidBar: shader \"") + kShaderName + "\" is not declared");
        material = std::make_shared<engine::Material>(*shader);
        // Must follow the creation of the material, since UpdateMaterial writes nothing without
        // one. This is its only call, so later changes to colours, noise or rotation do not reach
        // the material.
        UpdateMaterial();
        if (image) image->material = material;
    } else {
        // The image's own material keeps the values it was authored with.
        material = image ? image->material : nullptr;
    }
    mask = image;
    if (!material)
        engine().log().Warning("LiquidBar on \"" + object().Path() +
                               "\": the image has no material; the bar follows its target but draws nothing");
}

void LiquidBar::UpdateMaterial() {
    if (!mask) mask = object().FindComponent<engine::Image>();
    SetMaterialFloat("_Rotation", RotationDegrees(rotation));
    pixelSize = MaskSize() * resolution;
    if (spherize) {
        ratio = glm::vec2(1.0f);
    } else {
        // The ratio is the size scaled to length 1: 300 by 400 at resolution 1 has length 500 and
        // gives (0.6, 0.8). A size near zero gives (0, 0) instead of a division by zero.
        const float length = glm::length(pixelSize);
        ratio = length > 0.00001f ? pixelSize / length : glm::vec2(0.0f);
    }
    if (!material) return;
    material->SetVector("_PixelSize", {pixelSize.x, pixelSize.y, 0.0f, 0.0f});
    material->SetVector("_Ratio", {ratio.x, ratio.y, 0.0f, 0.0f});
    material->SetFloat("_BorderNoiseScale", borderNoiseScale);
    material->SetColor("_Color", barColor);
    material->SetFloat("_InsideNoiseScale", insideNoiseScale);
    material->SetFloat("_Spherize", spherize ? 1.0f : 0.0f);
    material->SetFloat("_InsideNoiseIntensity", insideNoiseIntensity);
    material->SetFloat("_BorderDistortionAmount", borderDistortionAmount);
    material->SetColor("_BackgroundColor", backgroundColor);
    material->SetFloat("_InsideNoiseRoundFactor", insideNoiseColorVariation);
}

// A sprite kept at its own aspect is measured by the sprite; otherwise by the layout size the
// rectangle adds to its anchors.
glm::vec2 LiquidBar::MaskSize() const {
    if (mask && mask->preserveAspect && mask->sprite) return mask->sprite->size();
    const engine::UIRect* rect = object().FindComponent<engine::UIRect>();
    return rect ? rect->relativeSize : glm::vec2(0.0f);
}

void LiquidBar::SetMaterialFloat(const char* name, float value) {
    if (material) material->SetFloat(name, value);
}

void LiquidBar::OnFrame() {
    // The easing covers only part of the gap each frame and may never land exactly on 1, so 0.99
    // counts as full.
    if (automaticTransitionEffect && currentFillAmount >= 0.99f && !onTransition) StartTransition();
    SetMaterialFloat("_MovingAmount", borderLightReactivity * std::fabs(currentFillAmount - targetFillAmount));
    if (!onTransition) {
        // k is the share of the gap closed this frame: 0.02 s at smoothness 5 gives 0.1, so a fill
        // of 0 heading for 1 goes to 0.1, then 0.19. The clamp stops a long frame from
        // overshooting; smoothness 0 leaves the fill still.
        const float k = std::clamp(engine().time().deltaTime() * smoothness, 0.0f, 1.0f);
        currentFillAmount += (targetFillAmount - currentFillAmount) * k;
    }
    SetMaterialFloat("_Amount", currentFillAmount);
}

void LiquidBar::StartTransition() {
    onTransition = true;
    currentFillAmount = 1.0f;
    // Ends a transition already under way, so two routines never write the dissolve values in
    // turn.
    StopAllRoutines();
    StartRoutine(Transition());
}

engine::Routine LiquidBar::Transition() {
    float t = 0.0f;
    do {
        t += engine().time().deltaTime();
        SetMaterialFloat("_DissolveTransition", t);
        co_await engine::NextFrame{};
    } while (t < 1.0f);
    // The bar is emptied between the two phases. A target set during the first phase is lost here;
    // one set during the second survives and is followed once the transition ends.
    currentFillAmount = 0.0f;
    targetFillAmount = 0.0f;
    t = 0.0f;
    do {
        t += engine().time().deltaTime();
        SetMaterialFloat("_DissolveAmount", t);
        co_await engine::NextFrame{};
    } while (t < 1.0f);
    EndTransition();
}

void LiquidBar::EndTransition() {
    SetMaterialFloat("_DissolveAmount", 0.0f);
    SetMaterialFloat("_DissolveTransition", 0.0f);
    onTransition = false;
}

// Deactivating the object ends the transition's routine for good; without this the bar would
// stay in the transition, frozen, when it is shown again.
void LiquidBar::OnActivityChanged(bool activeAndEnabled) {
    // Disabling only the behaviour leaves the object active and the transition pending.
    // EndTransition does not touch the fill, so a bar hidden in the first phase is still at 1 when
    // it returns.
    if (!activeAndEnabled && onTransition && !object().activeInHierarchy()) EndTransition();
}

void LiquidBar::OnQuit() {
    SetMaterialFloat("_DissolveAmount", 0.0f);
    SetMaterialFloat("_DissolveTransition", 0.0f);
}

// The names follow the enumerators' values, 0 to 3; keep both in the same order.
ENGINE_ENUM_NAMES(LiquidBar::Rotation, "Right", "Left", "Up", "Down");

ENGINE_REFLECT(LiquidBar, "LiquidBar") {
    ENGINE_FIELDS(type, material, automaticTransitionEffect, targetFillAmount, smoothness, currentFillAmount,
                  instanciatedMaterial, barColor, backgroundColor, resolution, spherize, rotation,
                  insideNoiseScale, insideNoiseIntensity, insideNoiseColorVariation, borderNoiseScale,
                  borderDistortionAmount, borderLightReactivity)
        .Operation("StartTransition", &LiquidBar::StartTransition);
}
