// Bands across the world's x: _Tint, then cyan, _Stripes of each a unit.
vec4 effect(vec4 color, vec2 uv, vec3 world, vec3 normal, float time) {
    return fract(world.x * _Stripes) < 0.5 ? vec4(_Tint.rgb, 1.0) : vec4(0.0, 1.0, 1.0, 1.0);
}
