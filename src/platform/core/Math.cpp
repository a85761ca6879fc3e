/*
 * Implements damping, vector angles, quaternion rotations and 4x4 matrices on floats. Matrices are
 * stored as m[column][row] and act on column vectors, so in a product the right factor applies
 * first. Quaternions and rotation matrices are converted through toRows and fromRows, which
 * lookRotation, eulerAngles and Mat4::rotation build on. Angles enter and leave the public
 * functions in degrees and are radians inside. Many degenerate inputs, such as zero-length
 * directions or a singular matrix, get a plain fallback in place of NaN or infinity.
 */
#include "platform/core/Math.h"

namespace hf
{

// Moves like a critically damped spring towards the target. `velocity` is the spring's state: the
// caller keeps it between calls and passes the same variable each step.
float Mathf::smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    // The floor keeps omega finite when smoothTime is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp: for x = 1 it gives 1 / 2.715 = 0.368, as e^-1 does.
    // For x >= 0 it stays between 0 and 1, so a long frame cannot make the motion blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = clamp(change, -maxChange, maxChange);
    // Pulls the target closer when the distance was clamped, which limits the speed. The overshoot
    // test below still needs the real one, kept in originalTarget.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget))
    {
        output = originalTarget;
        // `output` equals the target by now, so the velocity becomes 0 and the next step starts
        // from rest.
        velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

float Vec3::angle(Vec3 from, Vec3 to)
{
    float denom = std::sqrt(from.sqrLength() * to.sqrLength());
    if (denom < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos returns NaN.
    float d = Mathf::clamp(dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

// The sign tells on which side of the axis the cross product lies: from (1,0,0) to (0,1,0) is 90
// about (0,0,1) and -90 about (0,0,-1).
float Vec3::signedAngle(Vec3 from, Vec3 to, Vec3 axis)
{
    float a = angle(from, to);
    return dot(axis, cross(from, to)) < 0.0f ? -a : a;
}

// Direction and length are interpolated separately: halfway from (1,0,0) to (0,3,0) the result
// points at 45 degrees and has length 2.
Vec3 Vec3::slerp(Vec3 a, Vec3 b, float t)
{
    t = Mathf::clamp01(t);
    float la = a.length(), lb = b.length();
    if (la < 1e-6f || lb < 1e-6f)
        return lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float d = Mathf::clamp(dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(d) * t;
    // The part of nb perpendicular to na, at unit length; with na it spans the plane in which the
    // direction turns. Parallel or opposite inputs define no such plane and fall back to lerp.
    Vec3 rel = (nb - na * d).normalized();
    if (rel.sqrLength() < 1e-12f)
        return lerp(a, b, t);
    Vec3 dir = na * std::cos(theta) + rel * std::sin(theta);
    return dir * Mathf::lerpUnclamped(la, lb, t);
}

// The components are damped independently, so maxSpeed limits each one and not the length of the
// motion.
Vec3 Vec3::smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    return {Mathf::smoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::smoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            Mathf::smoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

// --- Quaternions -----------------------------------------------------------

namespace
{
// The axis must have unit length, or the result is not a unit quaternion. Half the angle goes in:
// a 90 degree turn has w = cos 45 = 0.707.
Quat axisQuat(float rad, Vec3 axis)
{
    float s = std::sin(rad * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(rad * 0.5f)};
}

// Rotation matrix rows r[i][j] (row i, column j) of a unit quaternion.
void toRows(Quat q, float r[3][3])
{
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r[0][0] = 1 - 2 * (yy + zz);
    r[0][1] = 2 * (xy - wz);
    r[0][2] = 2 * (xz + wy);
    r[1][0] = 2 * (xy + wz);
    r[1][1] = 1 - 2 * (xx + zz);
    r[1][2] = 2 * (yz - wx);
    r[2][0] = 2 * (xz - wy);
    r[2][1] = 2 * (yz + wx);
    r[2][2] = 1 - 2 * (xx + yy);
}

// Each branch divides by four times a component that is large enough, which keeps the divisor away
// from 0. A half turn about x has the diagonal 1, -1, -1 and trace -1, so the second branch runs:
// s = 4, x = 1 and w = 0.
Quat fromRows(const float r[3][3])
{
    float trace = r[0][0] + r[1][1] + r[2][2];
    Quat q;
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, 0.25f * s};
    }
    else if (r[0][0] > r[1][1] && r[0][0] > r[2][2])
    {
        float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2.0f;
        q = {0.25f * s, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s};
    }
    else if (r[1][1] > r[2][2])
    {
        float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2.0f;
        q = {(r[0][1] + r[1][0]) / s, 0.25f * s, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s};
    }
    else
    {
        float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2.0f;
        q = {(r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, 0.25f * s, (r[1][0] - r[0][1]) / s};
    }
    return q.normalized();
}

float wrap360(float deg)
{
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // A tiny negative such as -0.000001 rounds to exactly 360 when 360 is added; returning 0 keeps
    // the result below 360.
    return d >= 360.0f ? 0.0f : d;
}
} // namespace

Quat Quat::euler(float xDeg, float yDeg, float zDeg)
{
    Quat qx = axisQuat(xDeg * Mathf::Deg2Rad, Vec3::right());
    Quat qy = axisQuat(yDeg * Mathf::Deg2Rad, Vec3::up());
    Quat qz = axisQuat(zDeg * Mathf::Deg2Rad, Vec3::forward());
    // Applies z first, then x, then y. eulerAngles takes a rotation apart in this same order, so
    // the two must change together.
    return qy * qx * qz;
}

Quat Quat::angleAxis(float angleDeg, Vec3 axis)
{
    Vec3 n = axis.normalized();
    if (n.sqrLength() == 0.0f)
        return identity();
    return axisQuat(angleDeg * Mathf::Deg2Rad, n);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to)
{
    Vec3 a = from.normalized(), b = to.normalized();
    if (a.sqrLength() == 0.0f || b.sqrLength() == 0.0f)
        return identity();
    float d = Vec3::dot(a, b);
    if (d >= 1.0f - 1e-6f)
        return identity();
    // Here the cross product and 1 + d both approach 0, so the general formula below has no axis
    // to work with.
    if (d <= -1.0f + 1e-6f)
    {
        // Opposite: any perpendicular axis will do.
        Vec3 axis = Vec3::cross(Vec3::right(), a);
        // `a` lies along the right axis, so the first cross product vanishes and up serves
        // instead.
        if (axis.sqrLength() < 1e-6f)
            axis = Vec3::cross(Vec3::up(), a);
        return axisQuat(Mathf::Pi, axis.normalized());
    }
    Vec3 c = Vec3::cross(a, b);
    // For an angle A the cross product has length sin A and w is 1 + cos A, which normalizing
    // turns into the sine and cosine of A/2. At 90 degrees both are 1 and become 0.707.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up)
{
    Vec3 f = forward.normalized();
    if (f.sqrLength() == 0.0f)
        return identity();
    Vec3 r = Vec3::cross(up, f);
    // With `up` parallel to the view direction, or zero, the roll is undefined; the shortest turn
    // from forward is used.
    if (r.sqrLength() < 1e-10f)
        return fromToRotation(Vec3::forward(), f);
    r = r.normalized();
    // Already of unit length, since f and r are perpendicular unit vectors. `up` itself need not
    // be perpendicular to `forward`.
    Vec3 u = Vec3::cross(f, r);
    float rows[3][3] = {{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}};
    return fromRows(rows);
}

Quat Quat::slerpUnclamped(Quat a, Quat b, float t)
{
    float d = dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations, less than about 3.6 degrees apart, sin(theta) gets too small to
    // divide by, and a normalized linear blend is close enough.
    if (d > 0.9995f)
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    float theta = std::acos(Mathf::clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, Mathf::clamp01(t)); }

Quat Quat::lerp(Quat a, Quat b, float t)
{
    t = Mathf::clamp01(t);
    if (dot(a, b) < 0.0f)
        b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

float Quat::angle(Quat a, Quat b)
{
    float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    // The dot product is the cosine of half the angle, hence the factor 2. Near 1 acos magnifies
    // rounding errors, so differences below about 0.16 degrees read as 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees)
{
    float a = angle(from, to);
    // Also prevents a division by 0 below. If the rotations are 90 apart and maxDegrees is 30, t
    // is 1/3; a negative maxDegrees turns away from `to`.
    if (a == 0.0f)
        return to;
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / a));
}

Quat Quat::inverse(Quat q)
{
    float n = dot(q, q);
    if (n < 1e-12f)
        return identity();
    // Dividing by the squared length makes this the inverse for non-unit quaternions too; for unit
    // ones it is just the conjugate.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat Quat::normalized() const
{
    float n = std::sqrt(dot(*this, *this));
    if (n < 1e-12f)
        return identity();
    return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::eulerAngles() const
{
    float r[3][3];
    toRows(normalized(), r);
    // In the order used by euler, this element is minus the sine of x. So x comes out between -90
    // and 90 before wrapping, and euler(100, 0, 0) reads back as (80, 180, 180), the same
    // rotation.
    float sx = Mathf::clamp(-r[1][2], -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // Both atan2 pairs below carry the factor cos x, which near 90 degrees leaves little but
    // rounding noise.
    if (std::fabs(sx) < 0.99999f)
    {
        ay = std::atan2(r[0][2], r[2][2]);
        az = std::atan2(r[1][0], r[1][1]);
    }
    else
    {
        // Gimbal lock: fold roll into yaw.
        ay = std::atan2(-r[2][0], r[0][0]);
        az = 0.0f;
    }
    return {wrap360(ax * Mathf::Rad2Deg), wrap360(ay * Mathf::Rad2Deg), wrap360(az * Mathf::Rad2Deg)};
}

void Quat::toAngleAxis(float& angleDeg, Vec3& axis) const
{
    Quat q = normalized();
    // Choosing the sign with w >= 0 keeps the angle within 0 to 180: a 270 degree turn about z is
    // reported as 90 about -z.
    if (q.w < 0.0f)
        q = {-q.x, -q.y, -q.z, -q.w};
    angleDeg = 2.0f * std::acos(Mathf::clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    // A turn close to 0 has no usable axis, so a fixed one is returned rather than dividing by
    // almost 0.
    axis = s < 1e-6f ? Vec3::right() : Vec3{q.x / s, q.y / s, q.z / s};
}

// --- Matrices ----------------------------------------------------------------

Mat4 Mat4::translation(Vec3 t)
{
    // The builders rely on a new Mat4 being the identity and set only the entries that differ.
    Mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::rotation(Quat q)
{
    float rows[3][3];
    // q goes in as it is, so it must already have unit length.
    toRows(q, rows);
    Mat4 r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r.m[c][row] = rows[row][c];
    return r;
}

Mat4 Mat4::scale(Vec3 s)
{
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// Equals translation * rotation * scale without the two products: each rotation column is scaled,
// then the last column is set. With scale 2, no rotation and t = (5,0,0), the point (1,0,0) lands
// at x = 7.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s)
{
    Mat4 r = rotation(q);
    for (int row = 0; row < 3; ++row)
    {
        r.m[0][row] *= s.x;
        r.m[1][row] *= s.y;
        r.m[2][row] *= s.z;
    }
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f)
{
    float t = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Mat4 r;
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    r.m[2][2] = (f + n) / (f - n);
    // Copies z into w, so the later division by w shrinks distant points and positive z lies in
    // front. Depth n maps to -1 and f to 1: with n = 1 and f = 3, z = 3 gives (2 * 3 - 3) / 3 = 1.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -2.0f * f * n / (f - n);
    r.m[3][3] = 0.0f;
    return r;
}

// Maps each range to -1..1 and leaves w at 1; the two bounds of a pair must differ. With l = 0 and
// rt = 200, x = 50 becomes -0.5.
Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f)
{
    Mat4 r;
    r.m[0][0] = 2.0f / (rt - l);
    r.m[1][1] = 2.0f / (t - b);
    r.m[2][2] = 2.0f / (f - n);
    r.m[3][0] = -(rt + l) / (rt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up)
{
    // The view matrix undoes the camera's pose, hence the inverse.
    return trs(eye, Quat::lookRotation(target - eye, up), Vec3::one()).inverse();
}

Mat4 Mat4::operator*(const Mat4& o) const
{
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[c][row] = m[0][row] * o.m[c][0] + m[1][row] * o.m[c][1] + m[2][row] * o.m[c][2] + m[3][row] * o.m[c][3];
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const
{
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vec3 Mat4::multiplyPoint(Vec3 p) const
{
    Vec4 r = *this * Vec4(p, 1.0f);
    // Projection matrices need the division by w; when w is almost 0 the undivided point is
    // returned.
    return std::fabs(r.w) > 1e-12f ? r.xyz() / r.w : r.xyz();
}

Vec3 Mat4::multiplyPoint3x4(Vec3 p) const { return (*this * Vec4(p, 1.0f)).xyz(); }
// With w = 0 the translation column drops out, so directions turn and scale but do not move.
Vec3 Mat4::multiplyVector(Vec3 v) const { return (*this * Vec4(v, 0.0f)).xyz(); }

Mat4 Mat4::transposed() const
{
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[c][row] = m[row][c];
    return r;
}

Mat4 Mat4::inverse() const
{
    // Computes the cofactors and divides by the determinant. Input and output share one layout,
    // and the formula holds for row or column order alike.
    const float* a = data();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The limit is absolute: a uniform scale of 1e-7 has determinant 1e-21 and counts as singular.
    if (std::fabs(det) < 1e-20f)
        return r; // singular: identity rather than infinities
    float invDet = 1.0f / det;
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i)
        out[i] = inv[i] * invDet;
    return r;
}

} // namespace hf
