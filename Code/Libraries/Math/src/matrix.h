// matrix -- vectors, 4 x 4 matrices, rotations from angles, camera and lens matrices, and the
// segment-sphere test.
//
// Conventions, fixed for the whole engine:
//   - World axes: +X right, +Y forward, +Z up, right-handed. Orientation (0, 0, 0) looks along +Y
//     with +Z up.
//   - Orientations are Vectors of angles in radians: x pitch (about the right axis), y roll (about
//     the forward axis), z yaw (about the up axis). Positive yaw turns forward towards -X (left
//     seen from above); positive pitch raises it towards +Z.
//   - Matrices are row-major (m[row][column]) and act on row vectors: p' = p * M, translation in
//     row 3, and in A * B the transformation A is applied first.
//   - View space: x right, y up, the camera looks down -z.
//   - Everything is single-precision float, every stored intermediate included; nothing allocates.
#pragma once

struct Vector
{
    float x;
    float y;
    float z;

    constexpr Vector() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector(float X, float Y, float Z) : x(X), y(Y), z(Z) {}

    Vector operator+(const Vector& Other) const;   // component-wise sum
    Vector operator-(const Vector& Other) const;   // component-wise difference
    Vector operator-() const;                      // every component negated
    Vector operator*(float Scale) const;           // every component scaled
    Vector& operator+=(const Vector& Other);       // adds in place
    Vector& operator-=(const Vector& Other);       // subtracts in place
    Vector& operator*=(float Scale);               // scales in place

    float Dot(const Vector& Other) const;          // x*x' + y*y' + z*z'
    Vector Cross(const Vector& Other) const;       // right-handed cross product this x Other
    float LengthSquared() const;                   // x*x + y*y + z*z
    float Length() const;                          // square root of LengthSquared
    // unit vector; (0, 0, 0) when the length is below 0.0001
    Vector GetNormalized() const;
    // unit vector by one refined inverse-square-root estimate (about 0.2 percent); no zero guard,
    // zero stays zero
    Vector GetFastNormalized() const;
};

struct Vector4
{
    float x;
    float y;
    float z;
    float w;

    constexpr Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vector4(float X, float Y, float Z, float W) : x(X), y(Y), z(Z), w(W) {}
    constexpr Vector4(const Vector& Point, float W) : x(Point.x), y(Point.y), z(Point.z), w(W) {}
};

struct Matrix
{
    float m[4][4];

    // the identity
    constexpr Matrix() : m{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}} {}

    // this applied first, then Other (inline, below)
    Matrix operator*(const Matrix& Other) const;
    // affine transform of a point (w taken as 1, fourth column ignored)
    Vector TransformPoint(const Vector& Point) const;
    // full homogeneous transform (inline, below)
    Vector4 TransformVector4(const Vector4& Point) const;

    // pitch about X, then roll about Y, then yaw about Z, all about fixed world axes
    static Matrix CreateRotationMatrix(const Vector& Angles);
    // identity with (Position, 1) as row 3
    static Matrix CreateTranslationMatrix(const Vector& Position);
    // world to view space from the eye and unit right/forward/up axes; checks the axes, builds the
    // matrix anyway
    static Matrix CreateViewMatrixCoords(const Vector& Eye, const Vector& rt, const Vector& fd, const Vector& up);
    // right-handed perspective, FovY in degrees; w' is the distance ahead, z' > 0 exactly beyond
    // NearZ
    static Matrix CreateProjectionMatrix(float FovY, float NearZ, float FarZ, float Aspect);
};

// |A - B| < 0.0001
bool Equal(float A, float B);
// rows 0, 1 and 2 of the rotation matrix
void GetAxesFromAngles(const Vector& Angles, Vector& Right, Vector& Forward, Vector& Up);
// row 1 of the rotation matrix: the heading
Vector GetForwardFromAngles(const Vector& Angles);
// does the segment touch the sphere; a start inside is a hit, a zero-length segment never is
bool IntersectSegmentSphere(const Vector& Start, const Vector& End, const Vector& Center, float Radius);

// The two products of the draw pass, run for every entity and every line end: inline, so that
// callers in other units pay no call for them.
inline Matrix Matrix::operator*(const Matrix& Other) const
{
    Matrix Result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            Result.m[i][j] = m[i][0] * Other.m[0][j] + m[i][1] * Other.m[1][j] + m[i][2] * Other.m[2][j] + m[i][3] * Other.m[3][j];
    return Result;
}

inline Vector4 Matrix::TransformVector4(const Vector4& P) const
{
    float Out[4];
    for (int j = 0; j < 4; ++j)
        Out[j] = P.x * m[0][j] + P.y * m[1][j] + P.z * m[2][j] + P.w * m[3][j];
    return Vector4(Out[0], Out[1], Out[2], Out[3]);
}
