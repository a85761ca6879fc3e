/*
 * Does the arithmetic for interpolation, geometry, rotation and colour on small structs that are
 * copied freely. The Mathf scalars come first because the vector and colour lerps clamp their
 * fraction through them; Quat turns a Vec3 by way of its cross product, and Mat4 multiplies Vec3
 * and Vec4 as columns. No state is shared, so calls may come in any order; what must survive
 * between calls, such as the velocity given to smoothDamp, is held by the caller. Equality on the
 * structs is exact, while approximately gives a tolerant test for single floats.
 */
#pragma once
// Vectors, rotations and matrices. Left-handed, y up, z forward, x right;
// angles in degrees at the API, radians inside. Plain value types.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hf
{

namespace Mathf
{
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

// The lower bound is tested first, so with lo above hi a small v gives lo: clamp(5, 10, 0) is 10.
// A NaN fails both comparisons and comes back unchanged.
inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
// At t = 1 the result can miss b by rounding when the magnitudes differ greatly: from 1e8 to 1, b
// - a rounds to -1e8 and the sum is 0.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// 0 when a == b rather than a division by zero.
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
inline float moveTowards(float current, float target, float maxDelta)
{
    // Testing the remaining distance first prevents overshoot: 9 towards 10 with a step of 3 gives
    // 10, not 12. A negative maxDelta fails this test and moves away from the target.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// t wrapped into [0, length).
inline float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Triangle wave that climbs from 0 to length and back over a period of twice length. With length
// 5, t = 7 gives 5 - |7 - 5| = 3, and t = -2 wraps to 8 and gives 2. length must not be zero,
// since repeat divides by it.
inline float pingPong(float t, float length)
{
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float deltaAngle(float current, float target)
{
    // Wrapping first makes the difference independent of whole turns: 350 to 10 is -340, which
    // wraps to 20, while 10 to 350 is 340 and becomes -20 below.
    float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// The result is not wrapped back into one turn: halfway from 350 to 10 is 350 + 20 * 0.5 = 360.
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
inline float moveTowardsAngle(float current, float target, float maxDelta)
{
    float d = deltaAngle(current, target);
    // Within reach, the target is returned as the caller wrote it, so 350 towards 10 with a step
    // of 30 gives 10. The comparison is strict: a step of exactly 20 falls through and gives 350 +
    // 20 = 370, the same direction one turn on.
    if (-maxDelta < d && d < maxDelta)
        return target;
    return moveTowards(current, current + d, maxDelta);
}
inline float smoothStep(float from, float to, float t)
{
    t = clamp01(t);
    // The cubic has zero slope at 0 and 1, so motion eases in and out. For t = 0.25 it gives
    // 0.0625 * 2.5 = 0.15625.
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}
// Critically damped spring towards target; velocity is carried by the caller.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
inline bool approximately(float a, float b)
{
    // The tolerance is relative for large values and has a fixed floor for small ones. The two
    // meet at magnitude 8; at 1000 values may differ by just under 0.001, while near zero the
    // limit stays at 8e-6.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Zero counts as positive, so the result is 1 or -1 and can be used as a factor without wiping out
// the value.
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
} // namespace Mathf

struct Vec2
{
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root; compare it with a squared distance, not a plain one.
    constexpr float sqrLength() const { return x * x + y * y; }
    Vec2 normalized() const
    {
        float l = length();
        // Vectors of length 1e-5 or less become zero instead of being blown up by a tiny divisor,
        // so callers must expect a zero result as well as a unit one.
        return l > 1e-5f ? *this / l : Vec2{};
    }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    static Vec2 lerp(Vec2 a, Vec2 b, float t)
    {
        t = Mathf::clamp01(t);
        return a + (b - a) * t;
    }
    static Vec2 clampMagnitude(Vec2 v, float maxLength)
    {
        float l = v.length();
        // Scales down without turning: (3, 4) limited to 2.5 is multiplied by 0.5 and gives (1.5,
        // 2). The l > 0 test matters when maxLength is negative, where a zero vector would
        // otherwise divide by zero.
        return l > maxLength && l > 0 ? v * (maxLength / l) : v;
    }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3
{
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // Index 0 is x and 1 is y; every other value, negative ones included, selects z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const
    {
        float l = length();
        return l > 1e-5f ? *this / l : Vec3{};
    }

    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Argument order sets the sign: cross(up, forward) is right, and swapping them gives left.
    // Parallel inputs give zero, so check before normalizing the result for use as an axis.
    static constexpr Vec3 cross(Vec3 a, Vec3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static Vec3 lerp(Vec3 a, Vec3 b, float t)
    {
        t = Mathf::clamp01(t);
        return a + (b - a) * t;
    }
    // A t outside 0..1 extrapolates along the same line: t = 2 lands as far beyond b as b is from
    // a.
    static constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta)
    {
        Vec3 d = target - current;
        float l = d.length();
        // The l == 0 test covers a negative maxDelta with coincident points, which the first test
        // lets through to the division by l.
        if (l <= maxDelta || l == 0.0f)
            return target;
        return current + d / l * maxDelta;
    }
    static Vec3 clampMagnitude(Vec3 v, float maxLength)
    {
        float l = v.length();
        return l > maxLength && l > 0 ? v * (maxLength / l) : v;
    }
    // onNormal may have any length because the result is divided by its squared length: (3, 4, 0)
    // onto (2, 0, 0) is 6 / 4 times (2, 0, 0), or (3, 0, 0). A near-zero onNormal gives zero, so
    // projectOnPlane then returns v unchanged.
    static Vec3 project(Vec3 v, Vec3 onNormal)
    {
        float s = dot(onNormal, onNormal);
        return s < 1e-12f ? Vec3{} : onNormal * (dot(v, onNormal) / s);
    }
    static Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }
    // Unlike project, this does not divide by the normal's length, so normal must be a unit
    // vector. (1, -1, 0) reflected by up has a dot of -1 and becomes (1, 1, 0).
    static Vec3 reflect(Vec3 v, Vec3 normal) { return v - normal * (2.0f * dot(v, normal)); }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give (1,
    // 2, 0). Paired with max, this grows a bounding box point by point.
    static Vec3 min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vec3 max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    // Unsigned angle in degrees.
    static float angle(Vec3 from, Vec3 to);
    static float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
    static Vec3 slerp(Vec3 a, Vec3 b, float t);
    static Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                           float maxSpeed = INFINITY);
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4
{
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Use w = 1 for points and w = 0 for directions, so that a matrix's translation column affects
    // only the points.
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vec4&) const = default;
    // Drops w without dividing by it, so a projected point still needs its perspective divide.
    constexpr Vec3 xyz() const { return {x, y, z}; }
    static constexpr float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

struct Quat
{
    // The default is the identity rotation, not all zeros. Quat does not enforce unit length, yet
    // rotating a vector relies on it.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {}; }
    // Degrees; applied z, then x, then y (roll, pitch, yaw).
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
    static Quat angleAxis(float angleDeg, Vec3 axis);
    static Quat fromToRotation(Vec3 from, Vec3 to);
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat slerp(Quat a, Quat b, float t);
    static Quat slerpUnclamped(Quat a, Quat b, float t);
    static Quat lerp(Quat a, Quat b, float t);
    static Quat rotateTowards(Quat from, Quat to, float maxDegrees);
    // Angle in degrees between two rotations.
    static float angle(Quat a, Quat b);
    static float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Quat inverse(Quat q);

    Quat inverse() const { return inverse(*this); }
    Quat normalized() const;
    // Degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    void toAngleAxis(float& angleDeg, Vec3& axis) const;

    // The right operand acts first: (a * b) * v equals a * (b * v). Swapping the operands
    // generally gives a different rotation, and long chains of products drift from unit length
    // through rounding.
    constexpr Quat operator*(Quat o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Equals q * v * inverse(q) for a unit quaternion, using two cross products instead of two
    // full multiplications. For 90 degrees about y, forward gives t = (1.414, 0, 0); adding t * w
    // = (1, 0, 0) and cross(u, t) = (0, 0, -1) leaves right.
    constexpr Vec3 operator*(Vec3 v) const
    {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    // Compares components, not rotations: q and -q turn vectors identically but are unequal here.
    constexpr bool operator==(const Quat&) const = default;
};

// Column-major 4x4 matrix: m[column][row]; vectors are columns.
struct Mat4
{
    // Each inner brace is one column, so the fourth one holds the translation that getPosition
    // reads.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 rotation(Quat q);
    static Mat4 scale(Vec3 s);
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // Vertical field of view in degrees; maps view-space z forward into clip
    // space with depth -1..1 (OpenGL convention, left-handed view).
    static Mat4 perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World-to-view for a camera at eye looking along rot's forward.
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 multiplyPoint(Vec3 p) const;    // with perspective divide
    Vec3 multiplyPoint3x4(Vec3 p) const; // affine only
    Vec3 multiplyVector(Vec3 v) const;
    Mat4 inverse() const;
    Mat4 transposed() const;
    Vec3 getPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
    // Points at 16 consecutive floats, column after column, inside this matrix. The pointer is
    // valid only while the matrix lives, so do not keep one taken from a temporary.
    const float* data() const { return &m[0][0]; }
};

struct Color
{
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color lerp(Color a, Color b, float t)
    {
        t = Mathf::clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // From 0xRRGGBB or 0xRRGGBBAA written as text ("#1a2b3c").
    static Color fromHex(uint32_t rgb, float alpha = 1.0f)
    {
        // Reads the low 24 bits only, and alpha comes from the parameter: 0x1a2b3c gives 26/255,
        // 43/255 and 60/255.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    // Alpha is scaled along with the other channels; follow with withAlpha to keep it. Nothing
    // clamps, so channels may exceed 1.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

} // namespace hf
