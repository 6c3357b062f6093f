// Does not compile: the property's name is misspelt.
vec4 effect(vec4 color, vec2 uv, vec3 world, vec3 normal, float time) {
    return color * _Tnit;
}
