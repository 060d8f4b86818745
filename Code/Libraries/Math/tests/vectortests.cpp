// vectortests -- vector arithmetic, the tolerance compare and the two normalisations.
#include "matrix.h"

#include <gtest/gtest.h>

#include <cmath>

// Sums, differences, scaling, dot and the right-handed cross product on hand-worked numbers.
TEST(Vector, Arithmetic)
{
    const Vector A(1, 2, 3);
    const Vector B(-4, 0.5f, 2);
    const Vector Sum = A + B;
    EXPECT_EQ(-3.0f, Sum.x); EXPECT_EQ(2.5f, Sum.y); EXPECT_EQ(5.0f, Sum.z);
    const Vector Diff = A - B;
    EXPECT_EQ(5.0f, Diff.x); EXPECT_EQ(1.5f, Diff.y); EXPECT_EQ(1.0f, Diff.z);
    const Vector Scaled = -A * 2.0f;
    EXPECT_EQ(-2.0f, Scaled.x); EXPECT_EQ(-4.0f, Scaled.y); EXPECT_EQ(-6.0f, Scaled.z);
    EXPECT_EQ(3.0f, A.Dot(B));
    EXPECT_EQ(14.0f, A.LengthSquared());

    // x cross y is z; the game's "right of heading" is heading cross up.
    const Vector Z = Vector(1, 0, 0).Cross(Vector(0, 1, 0));
    EXPECT_EQ(0.0f, Z.x); EXPECT_EQ(0.0f, Z.y); EXPECT_EQ(1.0f, Z.z);
    const Vector Right = Vector(0, 1, 0).Cross(Vector(0, 0, 1));
    EXPECT_EQ(1.0f, Right.x); EXPECT_EQ(0.0f, Right.y); EXPECT_EQ(0.0f, Right.z);

    Vector C = A;
    C += B;
    C -= A;
    C *= 2.0f;
    EXPECT_EQ(-8.0f, C.x); EXPECT_EQ(1.0f, C.y); EXPECT_EQ(4.0f, C.z);
}

// Equal holds for differences strictly below 0.0001.
TEST(Vector, EqualTolerance)
{
    EXPECT_TRUE(Equal(1.0f, 1.0f));
    EXPECT_TRUE(Equal(1.0f, 1.00009f));
    EXPECT_TRUE(Equal(-1.00009f, -1.0f));
    EXPECT_FALSE(Equal(1.0f, 1.0002f));
    EXPECT_FALSE(Equal(0.0f, 0.0001f));
    EXPECT_TRUE(Equal(0.0f, 0.0000999f));
}

// The exact normalisation, including the zero guard below length 0.0001.
TEST(Vector, GetNormalized)
{
    struct Case
    {
        Vector In;
        Vector Expected;
    };
    const Case Cases[] = {
        {Vector(3, 0, 4), Vector(0.6f, 0, 0.8f)},
        {Vector(0.00005f, 0, 0), Vector(0, 0, 0)},
        {Vector(0, 0, 0), Vector(0, 0, 0)},
        {Vector(0, 0.00007f, -0.00007f), Vector(0, 0, 0)},        // length 0.000099
        {Vector(0.0002f, 0, 0), Vector(1, 0, 0)},
        {Vector(0, -7, 0), Vector(0, -1, 0)},
        {Vector(1, 2, 2), Vector(1.0f / 3, 2.0f / 3, 2.0f / 3)},
    };
    for (const Case& C : Cases)
    {
        const Vector N = C.In.GetNormalized();
        EXPECT_NEAR(C.Expected.x, N.x, 1e-6f) << C.In.x << ", " << C.In.y << ", " << C.In.z;
        EXPECT_NEAR(C.Expected.y, N.y, 1e-6f) << C.In.x << ", " << C.In.y << ", " << C.In.z;
        EXPECT_NEAR(C.Expected.z, N.z, 1e-6f) << C.In.x << ", " << C.In.y << ", " << C.In.z;
    }
}

// The fast normalisation lands within 0.2 percent of the exact one over a wide range of lengths,
// and leaves the zero vector at zero.
TEST(Vector, GetFastNormalized)
{
    const Vector Cases[] = {Vector(3, 0, 4), Vector(1, 0, 0), Vector(0.001f, -0.002f, 0), Vector(100, -200, 50),
                            Vector(-0.3f, 0.3f, 0.9f), Vector(12345, 1, -7)};
    for (const Vector& V : Cases)
    {
        const Vector Fast = V.GetFastNormalized();
        const Vector Exact = V.GetNormalized();
        EXPECT_NEAR(Exact.x, Fast.x, 0.002f * std::fabs(Exact.x));
        EXPECT_NEAR(Exact.y, Fast.y, 0.002f * std::fabs(Exact.y));
        EXPECT_NEAR(Exact.z, Fast.z, 0.002f * std::fabs(Exact.z));
        EXPECT_NEAR(1.0f, Fast.Length(), 0.002f);
    }

    const Vector Fast = Vector(3, 0, 4).GetFastNormalized();
    EXPECT_NEAR(0.6f, Fast.x, 0.0012f);
    EXPECT_EQ(0.0f, Fast.y);
    EXPECT_NEAR(0.8f, Fast.z, 0.0016f);

    const Vector Zero = Vector(0, 0, 0).GetFastNormalized();
    EXPECT_EQ(0.0f, Zero.x);
    EXPECT_EQ(0.0f, Zero.y);
    EXPECT_EQ(0.0f, Zero.z);
}
