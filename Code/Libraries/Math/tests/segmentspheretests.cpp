// segmentspheretests -- whether a moving shot's path touches a target sphere.
#include "matrix.h"

#include <gtest/gtest.h>

// Checks IntersectSegmentSphere against a table of hand-worked segments, most of them running
// along y past a unit sphere at the origin. The rows fix the edge rules: touching the surface
// counts as a hit, a start inside hits whichever way the segment runs, and a zero-length segment
// misses even at the centre.
TEST(IntersectSegmentSphere, Cases)
{
    // Rows fill these members by position, so swapping Start, End and Center would still compile
    // but change the geometry.
    struct Case
    {
        const char* Name;
        Vector Start;
        Vector End;
        Vector Center;
        float Radius;
        bool Hit;
    };
    // The diagonal miss passes the centre at distance 2, beyond radius 1.5; the diagonal hit
    // passes at 0.5, within 1. The 0.00005-long segment from -1.00001 crosses the surface at -1
    // yet must miss: below 0.0001 only the start decides.
    const Case Cases[] = {
        {"passes through", Vector(0, -5, 0), Vector(0, 5, 0), Vector(0, 0, 0), 1.0f, true},
        {"stops short of the sphere", Vector(0, -5, 0), Vector(0, -2, 0), Vector(0, 0, 0), 1.0f, false},
        {"starts inside", Vector(0, 0, 0), Vector(0, 1, 0), Vector(0, 0, 0), 1.0f, true},
        {"moving away", Vector(0, -5, 0), Vector(0, -8, 0), Vector(0, 0, 0), 1.0f, false},
        {"starts inside, moving away", Vector(0, 0.5f, 0), Vector(0, 3, 0), Vector(0, 0, 0), 1.0f, true},
        {"starts on the surface, moving away", Vector(0, 1, 0), Vector(0, 3, 0), Vector(0, 0, 0), 1.0f, true},
        {"ends exactly on the surface", Vector(0, -5, 0), Vector(0, -1, 0), Vector(0, 0, 0), 1.0f, true},
        {"ends just before the surface", Vector(0, -5, 0), Vector(0, -1.01f, 0), Vector(0, 0, 0), 1.0f, false},
        {"tangent", Vector(1, -5, 0), Vector(1, 5, 0), Vector(0, 0, 0), 1.0f, true},
        {"misses just outside the tangent", Vector(1.001f, -5, 0), Vector(1.001f, 5, 0), Vector(0, 0, 0), 1.0f, false},
        {"diagonal miss", Vector(-5, -5, 2), Vector(5, 5, 2), Vector(0, 0, 0), 1.5f, false},
        {"diagonal hit off the origin", Vector(7, 9, 1), Vector(13, 11, 1), Vector(10, 10, 1.5f), 1.0f, true},
        {"shorter than 0.0001, start inside", Vector(0.2f, 0, 0), Vector(0.20005f, 0, 0), Vector(0, 0, 0), 1.0f, true},
        {"shorter than 0.0001, start outside", Vector(-1.00001f, 0, 0), Vector(-0.99996f, 0, 0), Vector(0, 0, 0), 1.0f, false},
        {"zero length inside", Vector(0, 0, 0), Vector(0, 0, 0), Vector(0, 0, 0), 1.0f, false},
        {"zero length outside", Vector(3, 0, 0), Vector(3, 0, 0), Vector(0, 0, 0), 1.0f, false},
    };
    // EXPECT_EQ does not stop the test, so one failing row leaves the later ones checked.
    for (const Case& C : Cases)
        EXPECT_EQ(C.Hit, IntersectSegmentSphere(C.Start, C.End, C.Center, C.Radius)) << C.Name;
}
