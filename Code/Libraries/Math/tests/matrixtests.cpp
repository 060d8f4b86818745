// matrixtests -- rotations from angles, products and transforms, the camera and the lens matrix.
#include "matrix.h"

#include "checkcapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

const float kPi = 3.1415927f;
const float kHalfPi = 1.5707964f;
const float kTolerance = 1e-6f;

void ExpectVectorNear(const Vector& Expected, const Vector& Actual, float Tolerance = kTolerance)
{
    EXPECT_NEAR(Expected.x, Actual.x, Tolerance);
    EXPECT_NEAR(Expected.y, Actual.y, Tolerance);
    EXPECT_NEAR(Expected.z, Actual.z, Tolerance);
}

void ExpectMatrixNear(const Matrix& Expected, const Matrix& Actual, float Tolerance = kTolerance)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(Expected.m[i][j], Actual.m[i][j], Tolerance) << "element [" << i << "][" << j << "]";
}

Matrix MakeMatrix(const float (&Rows)[4][4])
{
    Matrix Result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            Result.m[i][j] = Rows[i][j];
    return Result;
}

// The elementary rotations, written out row by row.
Matrix RotationX(float a)
{
    return MakeMatrix({{1, 0, 0, 0}, {0, std::cos(a), std::sin(a), 0}, {0, -std::sin(a), std::cos(a), 0}, {0, 0, 0, 1}});
}

Matrix RotationY(float a)
{
    return MakeMatrix({{std::cos(a), 0, -std::sin(a), 0}, {0, 1, 0, 0}, {std::sin(a), 0, std::cos(a), 0}, {0, 0, 0, 1}});
}

Matrix RotationZ(float a)
{
    return MakeMatrix({{std::cos(a), std::sin(a), 0, 0}, {-std::sin(a), std::cos(a), 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
}

} // namespace

// Orientation zero is the identity, and its axes are the world axes.
TEST(RotationMatrix, ZeroOrientationIsIdentity)
{
    ExpectMatrixNear(Matrix(), Matrix::CreateRotationMatrix(Vector(0, 0, 0)), 0.0f);

    Vector Right, Forward, Up;
    GetAxesFromAngles(Vector(0, 0, 0), Right, Forward, Up);
    ExpectVectorNear(Vector(1, 0, 0), Right, 0.0f);
    ExpectVectorNear(Vector(0, 1, 0), Forward, 0.0f);
    ExpectVectorNear(Vector(0, 0, 1), Up, 0.0f);
}

// Quarter turns about each axis, worked out by hand: yaw turns left, pitch raises the nose, roll
// tips the up axis towards +X.
TEST(RotationMatrix, QuarterTurnsMoveTheAxes)
{
    struct Case
    {
        Vector Angles;
        Vector Right;
        Vector Forward;
        Vector Up;
    };
    const Case Cases[] = {
        {Vector(0, 0, kHalfPi), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1)},
        {Vector(0, 0, -kHalfPi), Vector(0, -1, 0), Vector(1, 0, 0), Vector(0, 0, 1)},
        {Vector(0, 0, kPi), Vector(-1, 0, 0), Vector(0, -1, 0), Vector(0, 0, 1)},
        {Vector(kHalfPi, 0, 0), Vector(1, 0, 0), Vector(0, 0, 1), Vector(0, -1, 0)},
        {Vector(0, kHalfPi, 0), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)},
        // pitch up, then yaw left: the nose points up and the right axis swings to +Y
        {Vector(kHalfPi, 0, kHalfPi), Vector(0, 1, 0), Vector(0, 0, 1), Vector(1, 0, 0)},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(testing::Message() << "angles " << C.Angles.x << ", " << C.Angles.y << ", " << C.Angles.z);
        Vector Right, Forward, Up;
        GetAxesFromAngles(C.Angles, Right, Forward, Up);
        ExpectVectorNear(C.Right, Right);
        ExpectVectorNear(C.Forward, Forward);
        ExpectVectorNear(C.Up, Up);
        ExpectVectorNear(C.Forward, GetForwardFromAngles(C.Angles));
    }
}

// The rotation is pitch about X, then roll about Y, then yaw about Z, about fixed world axes.
TEST(RotationMatrix, MatchesProductOfElementaryRotations)
{
    const Vector Angles[] = {Vector(0.3f, -1.1f, 2.5f), Vector(-0.7f, 0.2f, -3.0f), Vector(1.4f, 2.9f, 0.05f)};
    for (const Vector& A : Angles)
        ExpectMatrixNear(RotationX(A.x) * RotationY(A.y) * RotationZ(A.z), Matrix::CreateRotationMatrix(A), 1e-6f);
}

// The axes are unit length, mutually perpendicular and right-handed (right x forward = up).
TEST(RotationMatrix, AxesFormRightHandedOrthonormalBasis)
{
    const Vector Angles[] = {Vector(0.3f, -1.1f, 2.5f), Vector(-1.5f, 0.9f, 0.4f), Vector(2.0f, 3.0f, -2.2f)};
    for (const Vector& A : Angles)
    {
        Vector Right, Forward, Up;
        GetAxesFromAngles(A, Right, Forward, Up);
        EXPECT_NEAR(1.0f, Right.LengthSquared(), 1e-6f);
        EXPECT_NEAR(1.0f, Forward.LengthSquared(), 1e-6f);
        EXPECT_NEAR(1.0f, Up.LengthSquared(), 1e-6f);
        EXPECT_NEAR(0.0f, Right.Dot(Forward), 1e-6f);
        EXPECT_NEAR(0.0f, Forward.Dot(Up), 1e-6f);
        ExpectVectorNear(Up, Right.Cross(Forward), 1e-6f);
    }
}

// Product, translation and the two transforms, checked on hand-computed numbers.
TEST(MatrixTransform, ProductTranslationAndTransforms)
{
    const Matrix A = MakeMatrix({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    const Matrix B = MakeMatrix({{2, 0, 0, 1}, {0, 3, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 2}});
    ExpectMatrixNear(MakeMatrix({{5, 6, 3, 9}, {17, 18, 7, 21}, {29, 30, 11, 33}, {41, 42, 15, 45}}), A * B, 0.0f);

    const Matrix T = Matrix::CreateTranslationMatrix(Vector(1, -2, 3));
    ExpectMatrixNear(MakeMatrix({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, -2, 3, 1}}), T, 0.0f);
    ExpectVectorNear(Vector(1.5f, -1.0f, 3.0f), T.TransformPoint(Vector(0.5f, 1.0f, 0.0f)), 0.0f);

    // The point transform ignores the fourth column; the homogeneous one uses all of it.
    ExpectVectorNear(Vector(13 + 1 * 1 + 2 * 5 + 3 * 9, 14 + 1 * 2 + 2 * 6 + 3 * 10, 15 + 1 * 3 + 2 * 7 + 3 * 11), A.TransformPoint(Vector(1, 2, 3)), 0.0f);
    const Vector4 H = A.TransformVector4(Vector4(1, 2, 3, 0.5f));
    EXPECT_EQ(1 * 1 + 2 * 5 + 3 * 9 + 0.5f * 13, H.x);
    EXPECT_EQ(1 * 2 + 2 * 6 + 3 * 10 + 0.5f * 14, H.y);
    EXPECT_EQ(1 * 3 + 2 * 7 + 3 * 11 + 0.5f * 15, H.z);
    EXPECT_EQ(1 * 4 + 2 * 8 + 3 * 12 + 0.5f * 16, H.w);
}

// Rotating in the object's own space and then translating places a point relative to the object.
TEST(MatrixTransform, WorldMatrixRotatesThenTranslates)
{
    const Matrix World = Matrix::CreateRotationMatrix(Vector(0, 0, kHalfPi)) * Matrix::CreateTranslationMatrix(Vector(10, 20, 0));
    // One unit ahead of an object facing -X, standing at (10, 20, 0).
    ExpectVectorNear(Vector(9, 20, 0), World.TransformPoint(Vector(0, 1, 0)));
}

// A camera at the origin looking along +Y sees (0, 5, 0) straight ahead at depth 5.
TEST(ViewMatrix, OriginCameraLooksDownMinusZ)
{
    Vector Right, Forward, Up;
    GetAxesFromAngles(Vector(0, 0, 0), Right, Forward, Up);
    const Matrix View = Matrix::CreateViewMatrixCoords(Vector(0, 0, 0), Right, Forward, Up);
    ExpectVectorNear(Vector(0, 0, -5), View.TransformPoint(Vector(0, 5, 0)), 0.0f);
}

// From any eye and orientation, a point 2 right, 3 up and 4 ahead lands at view (2, 3, -4).
TEST(ViewMatrix, PointsAlongCameraAxesLandOnViewAxes)
{
    struct Case
    {
        Vector Eye;
        Vector Angles;
    };
    const Case Cases[] = {
        {Vector(0, 0, 0), Vector(0, 0, 0)},
        {Vector(1, 2, 3), Vector(0, 0, kHalfPi)},
        {Vector(-4, 7, 0.5f), Vector(0.3f, -0.2f, 2.1f)},
        {Vector(5, -5, 1), Vector(-1.2f, 0.7f, -2.8f)},
    };
    for (const Case& C : Cases)
    {
        Vector Right, Forward, Up;
        GetAxesFromAngles(C.Angles, Right, Forward, Up);
        const Matrix View = Matrix::CreateViewMatrixCoords(C.Eye, Right, Forward, Up);
        ExpectVectorNear(Vector(0, 0, 0), View.TransformPoint(C.Eye), 1e-5f);
        ExpectVectorNear(Vector(2, 3, -4), View.TransformPoint(C.Eye + Right * 2 + Up * 3 + Forward * 4), 1e-5f);
        EXPECT_EQ(1.0f, View.m[3][3]);
    }
}

// Unit axes raise no report; each axis off unit length is reported with its own condition, and
// the matrix is still built from the axes as given.
TEST(ViewMatrix, NonUnitAxesAreReportedAndMatrixStillBuilt)
{
    CheckCapture Capture;
    Matrix::CreateViewMatrixCoords(Vector(1, 2, 3), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
    EXPECT_EQ("", CheckCapture::s_Output);
    EXPECT_EQ(0, CheckCapture::s_Boxes);

    const Matrix View = Matrix::CreateViewMatrixCoords(Vector(0, 0, 0), Vector(2, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
    EXPECT_NE(std::string::npos, CheckCapture::s_Output.find("Assertion failed: \"Equal( rt.LengthSquared(), 1.0f )\" ()\n"));
    EXPECT_NE(std::string::npos, CheckCapture::s_Output.find("Matrix::CreateViewMatrixCoords"));
    EXPECT_EQ(std::string::npos, CheckCapture::s_Output.find("fd.LengthSquared"));
    EXPECT_EQ(1, CheckCapture::s_Boxes);
    EXPECT_EQ(2.0f, View.m[0][0]);

    CheckCapture::s_Output.clear();
    Matrix::CreateViewMatrixCoords(Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 0.5f, 0), Vector(0, 0, 0));
    EXPECT_NE(std::string::npos, CheckCapture::s_Output.find("\"Equal( fd.LengthSquared(), 1.0f )\""));
    EXPECT_NE(std::string::npos, CheckCapture::s_Output.find("\"Equal( up.LengthSquared(), 1.0f )\""));
    EXPECT_EQ(std::string::npos, CheckCapture::s_Output.find("rt.LengthSquared"));
    EXPECT_EQ(3, CheckCapture::s_Boxes);
}

// The game's lens: 50 degrees vertically, near 0.001, far 100, 80 x 25 cells of aspect 3.2.
TEST(ProjectionMatrix, GameLensValues)
{
    const Matrix P = Matrix::CreateProjectionMatrix(50.0f, 0.001f, 100.0f, 3.2f);
    EXPECT_NEAR(2.1445f, P.m[1][1], 1e-4f);
    EXPECT_NEAR(0.6702f, P.m[0][0], 1e-4f);
    EXPECT_EQ(2.1445069f, P.m[1][1]);
    EXPECT_NEAR(-1.00001f, P.m[2][2], 1e-6f);
    EXPECT_NEAR(-0.00100001f, P.m[3][2], 1e-9f);
    EXPECT_EQ(-1.0f, P.m[2][3]);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            const bool IsLensCell = (i == j && i < 3) || (i == 2 && j == 3) || (i == 3 && j == 2);
            if (!IsLensCell)
            {
                EXPECT_EQ(0.0f, P.m[i][j]) << "element [" << i << "][" << j << "]";
            }
        }
}

// The third component is positive exactly for points beyond the near plane, and w is the depth.
TEST(ProjectionMatrix, DepthSignAndPerspectiveDivide)
{
    const Matrix P = Matrix::CreateProjectionMatrix(50.0f, 0.001f, 100.0f, 3.2f);
    struct Case
    {
        float ViewZ;
        bool InFront;
    };
    const Case Cases[] = {{-0.0005f, false}, {-1.0f, true}, {-50.0f, true}, {-200.0f, true}, {1.0f, false}, {0.0f, false}};
    for (const Case& C : Cases)
    {
        const Vector4 H = P.TransformVector4(Vector4(0.5f, 0.25f, C.ViewZ, 1.0f));
        EXPECT_EQ(C.InFront, H.z > 0.0f) << "view z " << C.ViewZ;
        EXPECT_EQ(-C.ViewZ, H.w);
    }

    // At depth 2, a point at the top edge of the field of view maps to y = 1.
    const float Top = 2.0f * std::tan(25.0f * kPi / 180.0f);
    const Vector4 H = P.TransformVector4(Vector4(0.0f, Top, -2.0f, 1.0f));
    EXPECT_NEAR(1.0f, H.y / H.w, 1e-5f);
}
