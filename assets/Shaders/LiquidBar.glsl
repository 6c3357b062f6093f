// The liquid bar: it fills upwards to its amount (turned by inputs.x degrees: 90 fills from
// the left) with a moving wave on top, whose height grows with inputs.y (_MovingAmount), and
// bubbles inside as strong as inputs.z (_InsideNoiseIntensity); above the liquid lies the
// background colour.
vec4 effect(vec2 p, vec4 color, vec4 background, float amount, vec3 inputs, float time) {
    float turn = radians(inputs.x);
    vec2 q = vec2(cos(turn) * p.x - sin(turn) * p.y, sin(turn) * p.x + cos(turn) * p.y);
    float wave = sin(q.x * 12.0 + time * 3.0) * 0.02 * (1.0 + inputs.y);
    float bubbles = sin(q.x * 41.0 + time * 1.7) * sin(q.y * 37.0 - time * 2.3) * 0.5 + 0.5;
    vec3 liquid = color.rgb * (1.0 - inputs.z * 0.5 + inputs.z * bubbles);
    return q.y + 0.5 <= amount + wave ? vec4(liquid, color.a) : background;
}
