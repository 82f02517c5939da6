// Math: the quaternion and matrix operations that are too long to inline.
#include "platform/math.h"

namespace engine {

// The axis may have any nonzero length, since it is normalized here. For 90 degrees about Up the
// half angle is 45 degrees, which gives {0, 0.7071, 0, 0.7071}.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

// The rightmost factor acts on a vector first. EulerAngles() inverts exactly this order, so the
// two must change together.
Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 after the addition. A tiny
// negative value can round up to exactly 360 there, and the second test turns that into 0.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): rotation = Ry * Rx * Rz.
    Quat q = Normalized();
    // This is the negated m[2][1] of Mat4::Rotation, which for Ry * Rx * Rz equals sin(x).
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value slightly past 1, where asin would return NaN.
    sinX = Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.9999f) {
        // Gimbal lock: fold the roll into the yaw.
        ex = std::copysign(90.0f, sinX);
        // Near x = ±90 degrees, yaw and roll turn about the same axis and only their combination
        // is defined. With roll set to 0, the rotated x axis is (cos y, 0, -sin y), and the yaw is
        // read from that.
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        // Both arguments carry the factor cos(x), which is positive in this branch and so cancels
        // in atan2. The same holds for the roll below.
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
    }
    // asin yields -90 to 90, so a pitch of -30 is returned as 330.
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

// Builds the rotation that turns +z towards `forward` and keeps +y as close to `up` as possible. A
// zero `forward` has no direction and gives the identity.
Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.LengthSquared() < 1e-12f) return Identity();
    Vec3 r = up.Cross(f).Normalized();
    // The cross product vanishes when `forward` is parallel to `up`. Looking straight up with the
    // default `up`, r becomes (1, 0, 0) and u becomes (0, 0, -1).
    if (r.LengthSquared() < 1e-12f) r = Vec3::Right();
    Vec3 u = f.Cross(r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // For a rotation matrix the trace is 4w² - 1, so a positive trace means |w| > 0.5 and dividing
    // by s = 4w is accurate. Otherwise the largest diagonal element selects the largest of x, y
    // and z as the divisor. A half turn about Up has the diagonal (-1, 1, -1), so the m11 branch
    // runs with s = 4 and y = 1.
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped and the result
    // lies in 0 to 180. The min keeps rounding from feeding acos a value above 1.
    float d = std::fabs(a.Normalized().Dot(b.Normalized()));
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

// Expects unit quaternions, because the angle between them is taken straight from their dot
// product.
Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = a.Dot(b);
    // Negating b leaves its rotation unchanged but makes the interpolation take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal inputs sin(theta) approaches 0 and the division below would lose precision,
    // so a normalized linear blend is used instead.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// Column c holds the image of axis c. The formula assumes a unit quaternion.
Mat4 Mat4::Rotation(Quat q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = 1 - 2 * (yy + zz);
    r.m[0][1] = 2 * (xy + wz);
    r.m[0][2] = 2 * (xz - wy);
    r.m[1][0] = 2 * (xy - wz);
    r.m[1][1] = 1 - 2 * (xx + zz);
    r.m[1][2] = 2 * (yz + wx);
    r.m[2][0] = 2 * (xz + wy);
    r.m[2][1] = 2 * (yz - wx);
    r.m[2][2] = 1 - 2 * (xx + yy);
    return r;
}

// Equals Translation(t) * Rotation(q) * Scale(s) without the matrix products: a point is scaled
// first, then rotated, then moved. Scaling whole columns is what puts the scale before the
// rotation.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = Rotation(q);
    for (int row = 0; row < 3; ++row) {
        r.m[0][row] *= s.x;
        r.m[1][row] *= s.y;
        r.m[2][row] *= s.z;
    }
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

// Maps view z = -nearZ to depth -1 and z = -farZ to +1 after division by w = -z. With near 1 and
// far 3, m[2][2] is -2 and m[3][2] is -3, so z = -3 gives 3 / 3 = 1.
Mat4 Mat4::Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    r.m[2][2] = (farZ + nearZ) / (nearZ - farZ);
    r.m[2][3] = -1;
    r.m[3][2] = 2 * farZ * nearZ / (nearZ - farZ);
    // A new matrix starts as the identity, so this 1 has to be cleared for w to be exactly -z.
    r.m[3][3] = 0;
    return r;
}

Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0][0] = 2 / (rt - l);
    r.m[1][1] = 2 / (t - b);
    r.m[2][2] = -2 / (f - n);
    r.m[3][0] = -(rt + l) / (rt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::View(Vec3 eye, Quat rot) {
    // The camera looks along its local +z with +x to its right (a left-handed
    // world); GL views along -z, so only z is flipped.
    Mat4 flip = Scale({1, 1, -1});
    // Read from right to left: move the eye to the origin, undo the camera's rotation, then flip
    // z. `rot` must be a unit quaternion for Inverse() to undo it.
    return flip * Rotation(rot.Inverse()) * Translation(-eye);
}

// The product applies `o` first and this matrix second.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

// Drops the resulting w without dividing by it, so it suits affine matrices such as TRS, not a
// perspective projection.
Vec3 Mat4::TransformPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    return {r.x, r.y, r.z};
}

// With w = 0 the translation has no effect, but scale still does, so a unit direction may come
// back with another length.
Vec3 Mat4::TransformDirection(Vec3 d) const {
    Vec4 r = *this * Vec4{d.x, d.y, d.z, 0};
    return {r.x, r.y, r.z};
}

}  // namespace engine
