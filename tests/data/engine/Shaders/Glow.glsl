// A surface that pulses at _Speed, as strongly as _Strength, over the _Pattern picture.
vec4 effect(vec4 color, vec2 uv, vec3 world, vec3 normal, float time) {
    return color * (1.0 + _Strength * sin(time * _Speed)) * texture(_Pattern, uv);
}
