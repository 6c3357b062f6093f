// The finish line's program, "Effects/FinishLine": a chequered band with a light running
// across it, drawn on the strip of ground under the finish arch (Track/FinishGate).
#include "engine/render/RenderContent.h"

namespace {

using engine::ShaderProperty;
using engine::ShaderPropertyKind;

[[maybe_unused]] const bool kFinishLineProgram = [] {
    engine::RenderContent::Global().AddProgram(
        {"Effects/FinishLine",
         engine::ShaderRole::Body,
         "Shaders/FinishLine",
         {ShaderProperty{"_Color", ShaderPropertyKind::Color, glm::vec4(1.0f), {}},
          ShaderProperty{"_SecondColor", ShaderPropertyKind::Color, {0.1f, 0.1f, 0.12f, 1}, {}},
          ShaderProperty{"_Squares", ShaderPropertyKind::Float, {2, 0, 0, 0}, {}},
          ShaderProperty{"_ShineColor", ShaderPropertyKind::Color, {0.5f, 0.45f, 0.2f, 1}, {}},
          ShaderProperty{"_Speed", ShaderPropertyKind::Float, {3, 0, 0, 0}, {}}},
         true,
         {},
         {},
         {}});
    return true;
}();

}  // namespace
