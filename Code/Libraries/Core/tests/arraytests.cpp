// arraytests -- growth, reserve and deflate rules, copies, allocators and the index check.
#include "array.h"
#include "memorymanager.h"
#include "reportcapture.h"

#include <vector>

struct STestEntity
{
    int   m_Id;
    float m_Speed;
};
struct STestWave
{
    int m_Ships;
};

namespace
{

// Counts live objects, so tests can see construction and destruction.
struct SCounted
{
    static inline int s_Live = 0;
    static inline std::vector<int> s_Destroyed;
    int m_Value;
    SCounted(int Value) : m_Value(Value) { ++s_Live; }
    SCounted(const SCounted& Other) : m_Value(Other.m_Value) { ++s_Live; }
    ~SCounted()
    {
        --s_Live;
        s_Destroyed.push_back(m_Value);
    }
};

} // namespace

// Pushing onto an empty array without reserve doubles the capacity: 1, 2, 4, 4, 8.
TEST(Array, Growth)
{
    Array<int> Values;
    EXPECT_EQ(Values.m_Array, nullptr);
    EXPECT_EQ(Values.m_Capacity, 0u);
    const unsigned Expected[] = {1, 2, 4, 4, 8};
    for (unsigned i = 0; i < 5; ++i)
    {
        Values.PushBack(int(i * 10));
        EXPECT_EQ(Values.m_Capacity, Expected[i]) << "after push " << i + 1;
    }
    ASSERT_EQ(Values.Size(), 5u);
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(Values[i], int(i * 10));
}

// A reserve is the first allocation and the size Clear deflates to.
TEST(Array, ReserveAndDeflate)
{
    Array<int> Values;
    Values.m_ReservedSize = 10;
    Values.PushBack(1);
    EXPECT_EQ(Values.m_Capacity, 10u);
    for (int i = 0; i < 10; ++i)
        Values.PushBack(i);
    EXPECT_EQ(Values.m_Capacity, 20u);
    Values.Clear();
    EXPECT_EQ(Values.Size(), 0u);
    EXPECT_EQ(Values.m_Capacity, 10u);
    EXPECT_NE(Values.m_Array, nullptr);
}

// Clear without deflating keeps the storage; with deflating and no reserve it releases it.
TEST(Array, ClearKeepsOrReleases)
{
    Array<int> Kept;
    Kept.m_DeflateOnClear = false;
    for (int i = 0; i < 3; ++i)
        Kept.PushBack(i);
    int* pStorage = Kept.m_Array;
    Kept.Clear();
    EXPECT_EQ(Kept.Size(), 0u);
    EXPECT_EQ(Kept.m_Capacity, 4u);
    EXPECT_EQ(Kept.m_Array, pStorage);

    Array<int> Released;
    Released.PushBack(1);
    Released.Clear();
    EXPECT_EQ(Released.m_Array, nullptr);
    EXPECT_EQ(Released.m_Capacity, 0u);
}

// Clear and destruction destroy every element, in index order.
TEST(Array, DestroysElements)
{
    SCounted::s_Destroyed.clear();
    {
        Array<SCounted> Values;
        for (int i = 0; i < 5; ++i)
            Values.PushBack(SCounted(i));
        SCounted::s_Destroyed.clear();
        EXPECT_EQ(SCounted::s_Live, 5);
        Values.Clear();
        EXPECT_EQ(SCounted::s_Live, 0);
        EXPECT_EQ(SCounted::s_Destroyed, (std::vector<int>{0, 1, 2, 3, 4}));
        Values.PushBack(SCounted(7));
    }
    EXPECT_EQ(SCounted::s_Live, 0);
}

// A copy has its own storage, its own copies of nested containers, the source's reserve and
// deflate flag, and no allocator.
TEST(Array, Copy)
{
    MemoryManager Manager;
    alignas(8) static unsigned char s_Region[1024];
    ASSERT_TRUE(Manager.SetRegion(s_Region, sizeof(s_Region)));

    Array<Array<int>> Source;
    Source.m_Allocator = &Manager;
    Source.m_ReservedSize = 3;
    Source.m_DeflateOnClear = false;
    Array<int> Inner;
    Inner.PushBack(1);
    Inner.PushBack(2);
    Source.PushBack(Inner);
    Source.PushBack(Inner);

    Array<Array<int>> Copy(Source);
    EXPECT_EQ(Copy.Size(), 2u);
    EXPECT_EQ(Copy.m_ReservedSize, 3u);
    EXPECT_EQ(Copy.m_Capacity, 3u);
    EXPECT_FALSE(Copy.m_DeflateOnClear);
    EXPECT_EQ(Copy.m_Allocator, nullptr);
    EXPECT_NE(Copy.m_Array, Source.m_Array);
    EXPECT_NE(Copy[0].m_Array, Source[0].m_Array);
    Copy[0][0] = 99;
    EXPECT_EQ(Source[0][0], 1);

    // Assignment replaces the elements and keeps the target's own settings.
    Array<Array<int>> Target;
    Target.m_ReservedSize = 8;
    Target = Source;
    EXPECT_EQ(Target.Size(), 2u);
    EXPECT_EQ(Target.m_ReservedSize, 8u);
    EXPECT_EQ(Target[1][1], 2);
    Target = Target;
    EXPECT_EQ(Target.Size(), 2u);
}

// Pushing one of the array's own elements while it grows copies the element, not freed memory.
TEST(Array, PushBackOwnElement)
{
    Array<Array<int>> Values;
    Array<int> Inner;
    Inner.PushBack(5);
    Values.PushBack(Inner);
    Values.PushBack(Values[0]);
    Values.PushBack(Values[1]);
    ASSERT_EQ(Values.Size(), 3u);
    EXPECT_EQ(Values[2][0], 5);
}

// With an allocator, storage comes from its region and goes back to it.
TEST(Array, Allocator)
{
    MemoryManager Manager;
    alignas(8) static unsigned char s_Region[4096];
    ASSERT_TRUE(Manager.SetRegion(s_Region, sizeof(s_Region)));
    {
        Array<double> Values;
        Values.m_Allocator = &Manager;
        for (int i = 0; i < 20; ++i)
            Values.PushBack(i * 0.5);
        EXPECT_TRUE(Manager.Owns(Values.m_Array));
        EXPECT_EQ(Values[19], 9.5);
    }
    EXPECT_EQ(Manager.m_Head->m_Next, nullptr);
    EXPECT_FALSE(Manager.m_Head->m_Used);
}

// An index at the size reports the bounds check and gives a zeroed element, not memory past the end.
TEST(Array, IndexCheck)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    Array<STestEntity> Entities;
    Entities.PushBack(STestEntity{1, 2.0f});
    STestEntity& Outside = Entities[1];
    EXPECT_EQ(Outside.m_Id, 0);
    EXPECT_EQ(Outside.m_Speed, 0.0f);
    Outside.m_Id = 55;
    EXPECT_EQ(Entities[5].m_Id, 0);

    ASSERT_EQ(Capture.Boxes(), 2u);
    std::string Report = Capture.s_BoxTexts[0].substr(0, Capture.s_BoxTexts[0].find("\nAbort"));
    EXPECT_EQ(Report.rfind("Assertion failed: \"Index < m_Size\" (Array index out of bounds.)\n"
                           "in Array<STestEntity>::operator[] in ", 0), 0u) << Report;
    EXPECT_NE(ReportedSourceLine(Report).find("ASSERTDESC(Index < m_Size"), std::string::npos);
    EXPECT_EQ(ReportedSourceUnit(Report), "array");

    // The const access has the same check.
    const Array<STestEntity>& ConstEntities = Entities;
    EXPECT_EQ(ConstEntities[3].m_Id, 0);
    EXPECT_EQ(Capture.Boxes(), 3u);
}

// Ignoring the check of one instance leaves the check of another armed.
TEST(Array, IgnorePerInstance)
{
    ReportCapture Capture;
    Array<STestEntity> Entities;
    Array<STestWave> Waves;
    Capture.s_Answer = EMBR_Ignore;
    Entities[0];
    Entities[0];
    EXPECT_EQ(Capture.Boxes(), 1u);
    Waves[0];
    EXPECT_EQ(Capture.Boxes(), 2u);
    EXPECT_NE(Capture.s_BoxTexts[1].find("in Array<STestWave>::operator[] in "), std::string::npos);
}

// When the allocator runs out, the array keeps its elements and the new one is not added.
TEST(Array, ExhaustedAllocator)
{
    MemoryManager Manager;
    alignas(8) static unsigned char s_Region[MemoryManager::kBlockHeaderSize + 16];
    ASSERT_TRUE(Manager.SetRegion(s_Region, sizeof(s_Region)));
    Array<int> Values;
    Values.m_Allocator = &Manager;
    // The region holds one block: the first element fits, growing needs a second block.
    for (int i = 0; i < 3; ++i)
        Values.PushBack(i + 5);
    EXPECT_EQ(Values.Size(), 1u);
    EXPECT_EQ(Values.m_Capacity, 1u);
    EXPECT_EQ(Values[0], 5);
}
