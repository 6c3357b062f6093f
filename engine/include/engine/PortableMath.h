#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The transcendental functions the simulation uses, computed by the engine itself so that they
// give the same bits on every platform the game runs on. The C libraries of the desktop and of
// the browser build round sines, arc cosines and arc tangents differently in the last bit for
// some arguments, and a replay, a recorded trace or a level designer's balance run would then
// drift apart. These use only additions, multiplications, divisions and square roots, which
// IEEE 754 defines exactly, evaluated in double precision and rounded once to float, so the
// float results are the correctly rounded ones in all but very rare cases.
//
// Everything the game computes from time, positions and rotations goes through these (or
// through functions of <cmath> that are exact by definition: sqrt, floor, fmod, ldexp).
// Drawing may use the C library: pixels are not replayed.
namespace engine::portable {

// Exact reduction for |x| below about 1.6e6 (2^20 quarter turns); beyond that still the same
// on every platform, only less accurate.
double Sin(double x);
double Cos(double x);
float Sin(float x);
float Cos(float x);

float Asin(float x);
float Acos(float x);
float Atan2(float y, float x);
float Exp2(float x);

// glm's quaternion helpers with the portable functions inside and glm's arithmetic around
// them, so the results match glm's wherever the C library rounds correctly.
glm::quat AngleAxis(float radians, const glm::vec3& axis);
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t);

}  // namespace engine::portable
