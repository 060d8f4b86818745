// matrix -- vectors, 4 x 4 matrices, rotations from angles, camera and lens matrices, and the
// segment-sphere test.
#include "matrix.h"

#include "engineassert.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Below this length a vector has no usable direction.
static const float kNormalizeEpsilon = 0.0001f;

// pi / 180 as a single-precision float.
static const float kDegreesToRadians = 0.017453292f;

// The magic constant of the inverse-square-root estimate.
static const int32_t kInverseSqrtMagic = 0x5F3759DF;

Vector Vector::operator+(const Vector& Other) const
{
    return Vector(x + Other.x, y + Other.y, z + Other.z);
}

Vector Vector::operator-(const Vector& Other) const
{
    return Vector(x - Other.x, y - Other.y, z - Other.z);
}

Vector Vector::operator-() const
{
    return Vector(-x, -y, -z);
}

Vector Vector::operator*(float Scale) const
{
    return Vector(x * Scale, y * Scale, z * Scale);
}

Vector& Vector::operator+=(const Vector& Other)
{
    x += Other.x;
    y += Other.y;
    z += Other.z;
    return *this;
}

Vector& Vector::operator-=(const Vector& Other)
{
    x -= Other.x;
    y -= Other.y;
    z -= Other.z;
    return *this;
}

Vector& Vector::operator*=(float Scale)
{
    x *= Scale;
    y *= Scale;
    z *= Scale;
    return *this;
}

float Vector::Dot(const Vector& Other) const
{
    return x * Other.x + y * Other.y + z * Other.z;
}

Vector Vector::Cross(const Vector& Other) const
{
    return Vector(y * Other.z - z * Other.y, z * Other.x - x * Other.z, x * Other.y - y * Other.x);
}

float Vector::LengthSquared() const
{
    return x * x + y * y + z * z;
}

float Vector::Length() const
{
    return std::sqrt(LengthSquared());
}

Vector Vector::GetNormalized() const
{
    const float Len = Length();
    if (std::fabs(Len) < kNormalizeEpsilon)
        return Vector();
    const float InvLen = 1.0f / Len;
    return Vector(x * InvLen, y * InvLen, z * InvLen);
}

// One Newton step on the classic bit-level estimate of 1 / sqrt(s). For s = 0 the estimate is a
// large finite number and the components stay exactly zero.
Vector Vector::GetFastNormalized() const
{
    const float S = LengthSquared();
    int32_t Bits;
    std::memcpy(&Bits, &S, sizeof(Bits));
    Bits = kInverseSqrtMagic - (Bits >> 1);
    float R;
    std::memcpy(&R, &Bits, sizeof(R));
    R = R * (1.5f - (0.5f * S) * R * R);
    return Vector(x * R, y * R, z * R);
}

Vector Matrix::TransformPoint(const Vector& P) const
{
    return Vector(P.x * m[0][0] + P.y * m[1][0] + P.z * m[2][0] + m[3][0],
                  P.x * m[0][1] + P.y * m[1][1] + P.z * m[2][1] + m[3][1],
                  P.x * m[0][2] + P.y * m[1][2] + P.z * m[2][2] + m[3][2]);
}

// Rx(pitch) * Ry(roll) * Rz(yaw) multiplied out.
Matrix Matrix::CreateRotationMatrix(const Vector& Angles)
{
    const float cx = std::cos(Angles.x);
    const float sx = std::sin(Angles.x);
    const float cy = std::cos(Angles.y);
    const float sy = std::sin(Angles.y);
    const float cz = std::cos(Angles.z);
    const float sz = std::sin(Angles.z);

    Matrix R;
    R.m[0][0] = cy * cz;
    R.m[0][1] = cy * sz;
    R.m[0][2] = -sy;
    R.m[1][0] = sx * sy * cz - cx * sz;
    R.m[1][1] = sx * sy * sz + cx * cz;
    R.m[1][2] = sx * cy;
    R.m[2][0] = cx * sy * cz + sx * sz;
    R.m[2][1] = cx * sy * sz - sx * cz;
    R.m[2][2] = cx * cy;
    return R;
}

Matrix Matrix::CreateTranslationMatrix(const Vector& Position)
{
    Matrix T;
    T.m[3][0] = Position.x;
    T.m[3][1] = Position.y;
    T.m[3][2] = Position.z;
    return T;
}

// The axes become the columns (forward negated so the camera looks down -z), and the eye moves to
// the origin. Bad axes are reported but the matrix is still built: it is finite whatever they are.
Matrix Matrix::CreateViewMatrixCoords(const Vector& Eye, const Vector& rt, const Vector& fd, const Vector& up)
{
    ASSERT( Equal( rt.LengthSquared(), 1.0f ) );
    ASSERT( Equal( fd.LengthSquared(), 1.0f ) );
    ASSERT( Equal( up.LengthSquared(), 1.0f ) );

    Matrix V;
    V.m[0][0] = rt.x;  V.m[0][1] = up.x;  V.m[0][2] = -fd.x;
    V.m[1][0] = rt.y;  V.m[1][1] = up.y;  V.m[1][2] = -fd.y;
    V.m[2][0] = rt.z;  V.m[2][1] = up.z;  V.m[2][2] = -fd.z;
    V.m[3][0] = -rt.Dot(Eye);
    V.m[3][1] = -up.Dot(Eye);
    V.m[3][2] = fd.Dot(Eye);
    return V;
}

// Every step is rounded to a float so the lens matches bit for bit on every platform.
Matrix Matrix::CreateProjectionMatrix(float FovY, float NearZ, float FarZ, float Aspect)
{
    const float HalfAngle = FovY * kDegreesToRadians * 0.5f;
    const float TanHalf = std::tan(HalfAngle);
    const float YScale = 1.0f / TanHalf;
    const float XScale = YScale / Aspect;

    Matrix P;
    P.m[0][0] = XScale;
    P.m[1][1] = YScale;
    P.m[2][2] = FarZ / (NearZ - FarZ);
    P.m[2][3] = -1.0f;
    P.m[3][2] = NearZ * FarZ / (NearZ - FarZ);
    P.m[3][3] = 0.0f;
    return P;
}

bool Equal(float A, float B)
{
    return std::fabs(A - B) < 0.0001f;
}

void GetAxesFromAngles(const Vector& Angles, Vector& Right, Vector& Forward, Vector& Up)
{
    const Matrix R = Matrix::CreateRotationMatrix(Angles);
    Right = Vector(R.m[0][0], R.m[0][1], R.m[0][2]);
    Forward = Vector(R.m[1][0], R.m[1][1], R.m[1][2]);
    Up = Vector(R.m[2][0], R.m[2][1], R.m[2][2]);
}

Vector GetForwardFromAngles(const Vector& Angles)
{
    const Matrix R = Matrix::CreateRotationMatrix(Angles);
    return Vector(R.m[1][0], R.m[1][1], R.m[1][2]);
}

// Solves |m + t d|^2 = r^2 for the first t >= 0 along the unit direction d, then compares it
// with the segment's length. A segment shorter than the normalisation threshold has d = 0 and
// so hits only when it starts inside; one of length zero has no ratio and never hits.
bool IntersectSegmentSphere(const Vector& Start, const Vector& End, const Vector& Center, float Radius)
{
    const Vector Delta = End - Start;
    const Vector D = Delta.GetNormalized();
    const Vector M = Start - Center;

    const float B = M.Dot(D);
    const float K = M.Dot(M) - Radius * Radius;
    if (K > 0.0f && B > 0.0f)
        return false;

    const float Disc = B * B - K;
    if (Disc < 0.0f)
        return false;

    float T = -B - std::sqrt(Disc);
    if (T < 0.0f)
        T = 0.0f;

    const float SegmentLength = Delta.Length();
    if (SegmentLength == 0.0f)
        return false;
    return T / SegmentLength <= 1.0f;
}
