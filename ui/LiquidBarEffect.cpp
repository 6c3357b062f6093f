// How the liquid bar's material draws: the bar fills upwards to its amount (turned by
// _Rotation degrees: 90 fills from the left) with a moving wave on top, whose height grows
// with _MovingAmount, and bubbles inside as strong as _InsideNoiseIntensity; above the liquid
// lies _BackgroundColor.
#include "engine/render/RenderContent.h"

namespace {

const char* kLiquidBar = R"(
    float turn = radians(inputs.x);
    vec2 q = vec2(cos(turn) * p.x - sin(turn) * p.y, sin(turn) * p.x + cos(turn) * p.y);
    float wave = sin(q.x * 12.0 + time * 3.0) * 0.02 * (1.0 + inputs.y);
    float bubbles = sin(q.x * 41.0 + time * 1.7) * sin(q.y * 37.0 - time * 2.3) * 0.5 + 0.5;
    vec3 liquid = color.rgb * (1.0 - inputs.z * 0.5 + inputs.z * bubbles);
    return q.y + 0.5 <= amount + wave ? vec4(liquid, color.a) : background;
)";

[[maybe_unused]] const int kLiquidBarEffect = engine::RenderContent::Global().AddUiEffect(
    {"Shader Graphs/Bar", kLiquidBar, "_BackgroundColor", "_Amount",
     {"_Rotation", "_MovingAmount", "_InsideNoiseIntensity"}});

}  // namespace
