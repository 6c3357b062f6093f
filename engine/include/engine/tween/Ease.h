#pragma once

namespace engine {

// Easing curves: each maps the elapsed fraction of a tween (0..1) to the fraction of the way
// its value has gone. They are the usual polynomial, sine and exponential families; all are
// monotonic and exact at both ends (0 gives 0, 1 gives 1), so a tween always lands on its
// end value and a sequence's timeline never runs backwards.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
};

// The ease of a tween that names none (what game code calls "the tweening library's default"):
// out-quad, a brisk start that settles gently, which suits short pushes and nudges.
// Sequences are the exception: their whole timeline is linear unless they name an ease, so
// the waits inside a sequence last what they say.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `fraction` outside 0..1 is clamped.
float ApplyEase(Ease ease, float fraction);

}  // namespace engine
