// The finish line across the track: squares of _Color and _SecondColor, _Squares to a unit,
// with a band of _ShineColor light running across them at _Speed, so the line catches the
// eye from far down the track.
vec4 effect(vec4 color, vec2 uv, vec3 world, vec3 normal, float time) {
    vec2 cell = floor(world.xz * _Squares);
    float odd = mod(cell.x + cell.y, 2.0);
    vec3 squares = mix(color.rgb, _SecondColor.rgb, odd);
    float sweep = pow(sin(world.x * 0.9 - time * _Speed) * 0.5 + 0.5, 8.0);
    return vec4(squares + _ShineColor.rgb * sweep, color.a);
}
