#include "engine/PortableMath.h"

#include <cmath>
#include <limits>

// Coefficients are written in hexadecimal so that every compiler reads the same double: they
// are the correctly rounded values of 1/n!, 1/(2k+1) and ln(2)^n/n!.
namespace engine::portable {

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// π/2 in three parts: the first two hold 33 bits each, so k times them is exact for the
// quarter-turn counts k the reduction meets (|k| < 2^20).
constexpr double kHalfPiHigh = 0x1.921fb54400000p+0;
constexpr double kHalfPiMiddle = 0x1.0b4611a600000p-34;
constexpr double kHalfPiLow = 0x1.3198a2e037073p-69;

constexpr double kSinTerms[] = {-0x1.5555555555555p-3,  0x1.1111111111111p-7,   -0x1.a01a01a01a01ap-13,
                                0x1.71de3a556c734p-19,  -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33,
                                -0x1.ae7f3e733b81fp-41, 0x1.952c77030ad4ap-49,  -0x1.2f49b46814157p-57,
                                0x1.71b8ef6dcf572p-66,  -0x1.761b41316381ap-75};
constexpr double kCosTerms[] = {-0x1.0000000000000p-1,  0x1.5555555555555p-5,   -0x1.6c16c16c16c17p-10,
                                0x1.a01a01a01a01ap-16,  -0x1.27e4fb7789f5cp-22, 0x1.1eed8eff8d898p-29,
                                -0x1.93974a8c07c9dp-37, 0x1.ae7f3e733b81fp-45,  -0x1.6827863b97d97p-53,
                                0x1.e542ba4020225p-62,  -0x1.0ce396db7f853p-70};
constexpr double kAtanTerms[] = {-0x1.5555555555555p-2, 0x1.999999999999ap-3,  -0x1.2492492492492p-3,
                                 0x1.c71c71c71c71cp-4,  -0x1.745d1745d1746p-4, 0x1.3b13b13b13b14p-4,
                                 -0x1.1111111111111p-4, 0x1.e1e1e1e1e1e1ep-5,  -0x1.af286bca1af28p-5,
                                 0x1.8618618618618p-5,  -0x1.642c8590b2164p-5, 0x1.47ae147ae147bp-5};
constexpr double kExp2Terms[] = {0x1.62e42fefa39efp-1,  0x1.ebfbdff82c58fp-3,  0x1.c6b08d704a0c0p-5,
                                 0x1.3b2ab6fba4e77p-7,  0x1.5d87fe78a6731p-10, 0x1.430912f86c787p-13,
                                 0x1.ffcbfc588b0c7p-17, 0x1.62c0223a5c824p-20, 0x1.b5253d395e7c4p-24,
                                 0x1.e4cf5158b8ecap-28, 0x1.e8cac7351bb25p-32, 0x1.c3bd650fc2986p-36,
                                 0x1.816193166d0f9p-40, 0x1.314964d5878a9p-44, 0x1.c36e843b04022p-49,
                                 0x1.38e89ae79f8b4p-53, 0x1.98444b41c25a8p-58};

// c[0] + z·(c[1] + z·(…)), from the innermost term out.
template <std::size_t N>
double Horner(const double (&c)[N], double z) {
    double sum = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) sum = c[i] + z * sum;
    return sum;
}

// Taylor series on |r| ≤ π/4, where their first omitted terms are below 1e-27.
double SinNear(double r) {
    const double z = r * r;
    return r + r * z * Horner(kSinTerms, z);
}
double CosNear(double r) {
    const double z = r * r;
    return 1.0 + z * Horner(kCosTerms, z);
}

// x = quarter·π/2 + r with |r| ≤ π/4 (Cody and Waite's reduction).
double Reduce(double x, long long& quarter) {
    const double k = std::nearbyint(x * kTwoOverPi);
    quarter = static_cast<long long>(k);
    return ((x - k * kHalfPiHigh) - k * kHalfPiMiddle) - k * kHalfPiLow;
}

// atan on [0, 1]: two halvings of the angle, atan(t) = 2·atan(t / (1 + √(1 + t²))), bring t
// below tan(π/16), where the series' first omitted term is below 1e-18.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = t * t;
    return 4.0 * (t + t * z * Horner(kAtanTerms, z));
}

double Atan2Double(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    double angle;
    if (ay == 0.0) {
        angle = 0.0;  // also for x = 0: the signs pick among ±0 and ±π below, as atan2 does
    } else if (std::isinf(ay) && std::isinf(ax)) {
        angle = kPi / 4;
    } else if (ay <= ax) {
        angle = AtanUnit(ay / ax);
    } else {
        angle = kHalfPi - AtanUnit(ax / ay);
    }
    if (std::signbit(x)) angle = kPi - angle;
    return std::copysign(angle, y);
}

// Both from one reduction: the values Sin and Cos give.
void SinCos(double x, double& sine, double& cosine) {
    if (!std::isfinite(x)) {
        sine = cosine = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    long long quarter = 0;
    const double r = Reduce(x, quarter);
    const double s = SinNear(r);
    const double c = CosNear(r);
    switch (quarter & 3) {
        case 0:
            sine = s;
            cosine = c;
            break;
        case 1:
            sine = c;
            cosine = -s;
            break;
        case 2:
            sine = -s;
            cosine = -c;
            break;
        default:
            sine = -c;
            cosine = s;
            break;
    }
}

}  // namespace

double Sin(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    long long quarter = 0;
    const double r = Reduce(x, quarter);
    switch (quarter & 3) {
        case 0:
            return SinNear(r);
        case 1:
            return CosNear(r);
        case 2:
            return -SinNear(r);
        default:
            return -CosNear(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    long long quarter = 0;
    const double r = Reduce(x, quarter);
    switch (quarter & 3) {
        case 0:
            return CosNear(r);
        case 1:
            return -SinNear(r);
        case 2:
            return -CosNear(r);
        default:
            return SinNear(r);
    }
}

float Sin(float x) {
    return static_cast<float>(Sin(static_cast<double>(x)));
}

float Cos(float x) {
    return static_cast<float>(Cos(static_cast<double>(x)));
}

float Asin(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Atan2Double(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Atan2Double(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float Atan2(float y, float x) {
    return static_cast<float>(Atan2Double(y, x));
}

float Exp2(float x) {
    if (std::isnan(x)) return x;
    if (x > 128.0f) return std::numeric_limits<float>::infinity();
    if (x < -150.0f) return 0.0f;
    // 2^x = 2^k · e^(f·ln 2) with |f| ≤ 1/2; k is exact and so is the scaling.
    const double k = std::nearbyint(static_cast<double>(x));
    const double f = static_cast<double>(x) - k;
    const double power = 1.0 + f * Horner(kExp2Terms, f);
    return static_cast<float>(std::ldexp(power, static_cast<int>(k)));
}

glm::quat AngleAxis(float radians, const glm::vec3& axis) {
    // No turn (most of the Euler angles of a data file): what the series give for a zero
    // angle, cosine 1 and sine +0, without them.
    if (radians == 0.0f) return glm::quat(1.0f, axis * 0.0f);
    double sine = 0.0;
    double cosine = 0.0;
    SinCos(static_cast<double>(radians * 0.5f), sine, cosine);
    return glm::quat(static_cast<float>(cosine), axis * static_cast<float>(sine));
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) {
    glm::quat target = to;
    float cosTheta = glm::dot(from, to);
    // The short way round: q and -q are the same rotation.
    if (cosTheta < 0.0f) {
        target = -to;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations would divide by a sine near zero.
    if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
        return glm::quat(glm::mix(from.w, target.w, t), glm::mix(from.x, target.x, t),
                         glm::mix(from.y, target.y, t), glm::mix(from.z, target.z, t));
    }
    const float angle = Acos(cosTheta);
    return (Sin((1.0f - t) * angle) * from + Sin(t * angle) * target) / Sin(angle);
}

}  // namespace engine::portable
