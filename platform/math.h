// Math: small value types for the engine and the game (vectors, quaternions,
// colours, 4x4 matrices). Angles in the public helpers are in degrees, as the
// game's tuning tables are; internally quaternions use radians.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

// The axis helpers fix the convention used by the rotations: +x is right, +y is up and +z is
// forward.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Compares components exactly, with no tolerance, so results of different calculations may
    // differ by rounding alone.
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    // Under this convention Right × Up = Forward and Up × Forward = Right. LookRotation relies on
    // that order, and swapping the operands reverses the result.
    constexpr Vec3 Cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    // Multiplies component by component, for example to apply a scale per axis.
    constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float Length() const { return std::sqrt(Dot(*this)); }
    // Avoids the square root, which is enough for threshold tests such as those in LookRotation.
    constexpr float LengthSquared() const { return Dot(*this); }
    // A vector too short to have a usable direction gives the zero vector instead of dividing by
    // almost nothing, so callers that need a unit vector must check for it.
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
// t is not clamped here or in the other Lerp overloads: values outside 0..1 extrapolate beyond a
// or b.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Homogeneous vector for Mat4: w = 1 marks a point, which translation moves, and w = 0 a
// direction, which it does not.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Colour with straight (not premultiplied) alpha, components 0..1.
struct Color {
    // The default colour is opaque white, which leaves another colour unchanged when multiplied
    // with it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Scales alpha along with the colour, so white times 0.5 also becomes half transparent. Follow
    // it with WithAlpha to darken a colour while keeping its opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Maps 0..255 to 0..1 without clamping, so bytes outside that range give components outside it
    // too.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rotation stored as axis * sin(half angle) in x, y, z and cos(half angle) in w. The default value
// is the identity. The rotation operators expect unit length, which repeated products slowly lose
// to rounding; Normalized() restores it.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares components, so q and -q are unequal although they rotate alike. Angle() treats them
    // as the same rotation.
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Rotation by Euler angles in degrees, applied z first, then x, then y
    // (roll, pitch, yaw), the convention of the scene's Euler helpers.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    // Accepts the result of EulerAngles() and gives back the same rotation up to rounding, though
    // possibly with all signs flipped.
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    // Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    // a * b applies b first and then a, so a child's local rotation goes on the right of its
    // parent's.
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Expanded form of q * v * inverse(q) for a unit quaternion, using two cross products instead
    // of two quaternion products. For 90 degrees about Up and v = (0, 0, 1), t is (1.414, 0, 0), v
    // + t * w is (1, 0, 1) and the last term is (0, 0, -1), which leaves (1, 0, 0).
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    // A quaternion of nearly zero length becomes the identity, so the result is usable as a
    // rotation.
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    constexpr float Dot(Quat o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
};
// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
Quat Slerp(Quat a, Quat b, float t);

// Column-major 4x4 matrix (m[column][row]) as OpenGL expects it.
struct Mat4 {
    // The identity default matters: the factory functions write only the elements that differ from
    // it. Translation sits in m[3][0] to m[3][2].
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotation(Quat q);
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // The field of view is vertical, aspect is width over height, and nearZ and farZ are positive
    // distances in front of the camera.
    static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    // View matrix of a camera at `eye` with rotation `rot` looking along its +z.
    static Mat4 View(Vec3 eye, Quat rot);
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;
};

// Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Eased 0..1 progress: 3s² − 2s³ with s clamped to 0..1.
constexpr float SmoothStep01(float s) {
    // Outside 0..1 the cubic turns back: s = 2 would give 4 * (3 - 4) = -4. Inside, 0.25 gives
    // 0.0625 * 2.5 = 0.15625.
    s = Clamp01(s);
    return s * s * (3.0f - 2.0f * s);
}
// Returns the target itself once it is within reach, so repeated calls settle without
// overshooting: from 0 to 10 in steps of 3 the values are 3, 6, 9, 10. maxDelta must not be
// negative.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
