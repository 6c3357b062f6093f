// The liquid bar's program, "Shader Graphs/Bar": the properties the bar control feeds its
// material (with the values a material has before anything sets them) and the GLSL file that
// draws the liquid from them.
#include "engine/render/RenderContent.h"

namespace {

using engine::ShaderProperty;
using engine::ShaderPropertyKind;

ShaderProperty Float(const char* name, float value) {
    return {name, ShaderPropertyKind::Float, {value, 0, 0, 0}, {}};
}
ShaderProperty Vector(const char* name, glm::vec4 value) {
    return {name, ShaderPropertyKind::Vector, value, {}};
}
ShaderProperty Color(const char* name, glm::vec4 value) {
    return {name, ShaderPropertyKind::Color, value, {}};
}

[[maybe_unused]] const bool kLiquidBarProgram = [] {
    engine::RenderContent::Global().AddProgram(
        {"Shader Graphs/Bar",
         engine::ShaderRole::Ui,
         "Shaders/LiquidBar",
         {Float("_Rotation", 0.0f), Vector("_PixelSize", {100, 100, 0, 0}), Vector("_Ratio", {1, 1, 0, 0}),
          Float("_BorderNoiseScale", 3.0f), Color("_Color", glm::vec4(1.0f)), Float("_InsideNoiseScale", 25.0f),
          Float("_Spherize", 0.0f), Float("_InsideNoiseIntensity", 0.25f), Float("_BorderDistortionAmount", 0.1f),
          Color("_BackgroundColor", {0, 0, 0, 1}), Float("_InsideNoiseRoundFactor", 50.0f),
          Float("_MovingAmount", 0.0f), Float("_Amount", 0.0f), Float("_DissolveTransition", 0.0f),
          Float("_DissolveAmount", 0.0f)},
         false,
         "_BackgroundColor",
         "_Amount",
         {"_Rotation", "_MovingAmount", "_InsideNoiseIntensity"}});
    return true;
}();

}  // namespace
