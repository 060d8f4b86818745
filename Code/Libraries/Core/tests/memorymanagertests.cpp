// memorymanagertests -- block layout, first fit, splitting, alignment pads, merging, the global
// switch and the engine's allocation operators.
#include "memorymanager.h"
#include "platformdebugoutput.h"
#include "platformmessagebox.h"
#include "printmanager.h"
#include "reportcapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{

const unsigned H = MemoryManager::kBlockHeaderSize;

// Catches reports without allocating, so it can be used while the engine's new goes to a manager.
class QuietCapture
{
public:
    QuietCapture() : m_Redirect(&Discard, &Discard, &Answer)
    {
        // The print manager is made now, while the heap serves new.
        PrintManager::GetInstance();
        s_Boxes = 0;
        s_LastBox[0] = 0;
        s_Answer = EMBR_Retry;
    }
    static std::string Condition()   // the condition of the latest report
    {
        const char* pStart = strchr(s_LastBox, '"');
        const char* pEnd = pStart ? strchr(pStart + 1, '"') : nullptr;
        return pEnd ? std::string(pStart + 1, pEnd) : std::string();
    }

    static inline int               s_Boxes = 0;
    static inline char              s_LastBox[1024] = {};
    static inline EMessageBoxResult s_Answer = EMBR_Retry;

private:
    static void Discard(const char*) {}
    static EMessageBoxResult Answer(const char* pText, const char*)
    {
        ++s_Boxes;
        strncpy(s_LastBox, pText, sizeof(s_LastBox) - 1);
        return s_Answer;
    }
    ReportRedirect m_Redirect;
};

// The blocks of a manager as (payload size, used) pairs, checking the links on the way.
std::vector<std::pair<unsigned, bool>> Blocks(const MemoryManager& Manager)
{
    std::vector<std::pair<unsigned, bool>> Result;
    const SMemoryBlock* pPrevious = nullptr;
    for (const SMemoryBlock* pBlock = Manager.m_Head; pBlock; pBlock = pBlock->m_Next)
    {
        EXPECT_EQ(pBlock->m_Prev, pPrevious);
        EXPECT_EQ(pBlock->m_Manager, &Manager);
        if (pPrevious)
        {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(pBlock),
                      reinterpret_cast<uintptr_t>(pPrevious) + H + pPrevious->m_Size) << "blocks tile the region";
        }
        Result.push_back({pBlock->m_Size, pBlock->m_Used});
        pPrevious = pBlock;
    }
    return Result;
}

typedef std::vector<std::pair<unsigned, bool>> BlockList;

alignas(16) unsigned char g_Region[4096];

} // namespace

// The header holds a manager pointer, a flag, a size and two links, rounded to 8 bytes.
TEST(MemoryManager, HeaderSize)
{
    EXPECT_EQ(H % 8, 0u);
    EXPECT_EQ(H, sizeof(void*) == 8 ? 32u : 24u);
}

// A fresh region is one free block; 1 byte takes 8 and the rest is split off as one free block.
TEST(MemoryManager, OneByteSplitsTheRest)
{
    MemoryManager Manager;
    ASSERT_TRUE(Manager.SetRegion(g_Region, 1024));
    EXPECT_EQ(Blocks(Manager), (BlockList{{1024 - H, false}}));
    void* pByte = Manager.Allocate(1);
    EXPECT_EQ(pByte, g_Region + H);
    EXPECT_EQ(Blocks(Manager), (BlockList{{8, true}, {1024 - H - 8 - H, false}}));
    EXPECT_FALSE(Manager.SetRegion(g_Region + 2048, 512));
}

// A free block of exactly Size + H is handed out whole; one 8 bytes bigger is split.
TEST(MemoryManager, ExactFitIsNotSplit)
{
    MemoryManager Exact;
    ASSERT_TRUE(Exact.SetRegion(g_Region, H + 40 + H));
    Exact.Allocate(40);
    EXPECT_EQ(Blocks(Exact), (BlockList{{40 + H, true}}));

    MemoryManager Larger;
    ASSERT_TRUE(Larger.SetRegion(g_Region + 1024, H + 48 + H));
    Larger.Allocate(40);
    EXPECT_EQ(Blocks(Larger), (BlockList{{40, true}, {8, false}}));
}

// First fit: the first free block big enough wins, even when a later one fits better.
TEST(MemoryManager, FirstFit)
{
    MemoryManager Manager;
    ASSERT_TRUE(Manager.SetRegion(g_Region, 1024));
    void* pA = Manager.Allocate(64);
    void* pB = Manager.Allocate(8);
    void* pC = Manager.Allocate(16);
    Manager.Allocate(8);
    Manager.Free(pA);
    Manager.Free(pC);
    EXPECT_EQ(Manager.Allocate(16), pA);
    EXPECT_NE(pB, nullptr);
    EXPECT_EQ(Manager.Allocate(2000), nullptr);
}

// Freeing three neighbours first, third, second leaves one free block covering all three.
TEST(MemoryManager, CoalesceFirstThirdSecond)
{
    MemoryManager Manager;
    ASSERT_TRUE(Manager.SetRegion(g_Region, H + 3 * (H + 64) - H));
    void* pFirst = Manager.Allocate(64);
    void* pSecond = Manager.Allocate(64);
    void* pThird = Manager.Allocate(64);
    EXPECT_EQ(Blocks(Manager), (BlockList{{64, true}, {64, true}, {64, true}}));
    Manager.Free(pFirst);
    Manager.Free(pThird);
    EXPECT_EQ(Blocks(Manager), (BlockList{{64, false}, {64, true}, {64, false}}));
    Manager.Free(pSecond);
    EXPECT_EQ(Blocks(Manager), (BlockList{{3 * 64 + 2 * H, false}}));
}

// A free block whose header is at 4 mod 8, with 72 payload bytes (64 when headers are 24 bytes),
// serves 32 bytes: a 4-byte pad is cut off and the aligned block behind it, 36 bytes, is handed
// out whole. Freeing it merges the pad back.
TEST(MemoryManager, AlignmentPad)
{
    const unsigned Payload = H + 40;   // 72 with 32-byte headers
    MemoryManager Manager;
    ASSERT_TRUE(Manager.SetRegion(g_Region + 4, H + Payload));
    void* pBlock = Manager.Allocate(32);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pBlock) % 8, 0u);
    EXPECT_EQ(pBlock, g_Region + 4 + H + 4 + H);
    EXPECT_EQ(Blocks(Manager), (BlockList{{4, false}, {36, true}}));
    Manager.Free(pBlock);
    EXPECT_EQ(Blocks(Manager), (BlockList{{Payload, false}}));

    // Five bytes less and the block is too small for the pad, a header and the request.
    MemoryManager Small;
    ASSERT_TRUE(Small.SetRegion(g_Region + 1028, H + Payload - 5));
    EXPECT_EQ(Small.Allocate(32), nullptr);
}

// A manager without a region reports "m_Head" and finds nothing.
TEST(MemoryManager, NoRegion)
{
    QuietCapture Capture;
    MemoryManager Manager;
    EXPECT_EQ(Manager.Allocate(8), nullptr);
    EXPECT_EQ(QuietCapture::s_Boxes, 1);
    EXPECT_EQ(QuietCapture::Condition(), "m_Head");
    Manager.Free(g_Region + H);
    EXPECT_EQ(QuietCapture::s_Boxes, 2);
}

// The block operations check their preconditions and change nothing when they fail.
TEST(MemoryManager, BlockChecks)
{
    QuietCapture Capture;
    MemoryManager Manager;
    ASSERT_TRUE(Manager.SetRegion(g_Region, 256));
    void* pUsed = Manager.Allocate(16);
    SMemoryBlock* pUsedBlock = Manager.m_Head;
    SMemoryBlock* pFreeBlock = pUsedBlock->m_Next;
    BlockList Before = Blocks(Manager);

    Manager.Split(pUsedBlock, 16);
    EXPECT_EQ(QuietCapture::Condition(), "BlockToSplit->m_Size > Size + kBlockHeaderSize");
    Manager.SplitToAlignment(8, pUsedBlock);
    EXPECT_EQ(QuietCapture::Condition(), "BlockToSplit->m_Size > AlignPad + kBlockHeaderSize");
    Manager.Coalesce(pUsedBlock);
    EXPECT_EQ(QuietCapture::Condition(), "!First->m_Used");
    Manager.Coalesce(pFreeBlock);
    EXPECT_EQ(QuietCapture::Condition(), "First->m_Next");
    pUsedBlock->m_Used = false;
    pFreeBlock->m_Used = true;
    Manager.Coalesce(pUsedBlock);
    EXPECT_EQ(QuietCapture::Condition(), "!First->m_Next->m_Used");
    pUsedBlock->m_Used = true;
    pFreeBlock->m_Used = false;
    EXPECT_EQ(QuietCapture::s_Boxes, 5);
    EXPECT_EQ(Blocks(Manager), Before);
    Manager.Free(pUsed);
}

// Every engine new and new[] is counted, including those the standard library makes.
TEST(MemoryManager, AllocationCount)
{
    unsigned long long Before = MemoryManager::GetAllocationCount();
    int* volatile pValue = new int(3);
    char* volatile pText = new char[40];
    std::vector<int> Values(100, 1);
    std::string Text(200, 'x');
    EXPECT_EQ(MemoryManager::GetAllocationCount() - Before, 4u);
    delete pValue;
    delete[] pText;
    EXPECT_EQ(Values[99] + int(Text.size()), 201);
}

// With the switch on, new takes blocks from the current manager and delete gives them back;
// a block deleted after the switch is off still goes back to its manager, and heap memory
// deleted while it is on still goes back to the heap.
TEST(MemoryManager, SwitchRoutesNewAndDelete)
{
    QuietCapture Capture;
    MemoryManager Manager;
    ASSERT_TRUE(Manager.SetRegion(g_Region, 2048));
    int* pHeapValue = new int(1);

    MemoryManager::s_Current = &Manager;
    MemoryManager::s_Enabled = true;
    int* pValue = new int(7);
    double* pValues = new double[10];
    struct alignas(64) SWide { char m_Bytes[64]; };
    SWide* pWide = new SWide;
    delete pHeapValue;
    delete[] pValues;
    MemoryManager::s_Enabled = false;
    MemoryManager::s_Current = nullptr;

    EXPECT_TRUE(Manager.Owns(pValue));
    EXPECT_EQ(*pValue, 7);
    EXPECT_FALSE(Manager.Owns(pWide));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pWide) % 64, 0u);
    EXPECT_EQ(MemoryManager::FindOwner(pValue), &Manager);
    delete pWide;
    delete pValue;
    EXPECT_EQ(Blocks(Manager), (BlockList{{2048 - H, false}}));
    EXPECT_EQ(QuietCapture::s_Boxes, 0);
}

// With the switch on and no current manager, new uses the default manager, which has no region:
// "m_Head" and then "pObj" are reported; the throwing form throws, the nothrow form gives null.
TEST(MemoryManager, SwitchWithoutRegion)
{
    QuietCapture Capture;
    MemoryManager::s_Enabled = true;
    void* pNothrow = ::operator new(16, std::nothrow);
    int Boxes = QuietCapture::s_Boxes;
    std::string Condition = QuietCapture::Condition();
    bool Threw = false;
    try
    {
        void* pBlock = ::operator new[](16);
        ::operator delete[](pBlock);
    }
    catch (const std::bad_alloc&)
    {
        Threw = true;
    }
    MemoryManager::s_Enabled = false;

    EXPECT_EQ(pNothrow, nullptr);
    EXPECT_EQ(Boxes, 2);
    EXPECT_EQ(Condition, "pObj");
    EXPECT_TRUE(Threw);
    EXPECT_EQ(QuietCapture::s_Boxes, 4);
    EXPECT_EQ(MemoryManager::GetDefault()->m_Head, nullptr);
}

// With the switch off: delete of null does nothing, and a failed heap allocation reports "pObj"
// every time until the report is ignored.
TEST(MemoryManager, HeapFailure)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer stops impossible requests itself";
#endif
    QuietCapture Capture;
    delete static_cast<int*>(nullptr);
    delete[] static_cast<char*>(nullptr);
    EXPECT_EQ(QuietCapture::s_Boxes, 0);

    volatile std::size_t Impossible = ~std::size_t(0) / 2;
    const EMessageBoxResult Answers[] = {EMBR_Retry, EMBR_Abort, EMBR_Ignore, EMBR_Retry};
    const int Boxes[] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i)
    {
        QuietCapture::s_Answer = Answers[i];
        EXPECT_THROW(::operator delete(::operator new(Impossible)), std::bad_alloc);
        EXPECT_EQ(QuietCapture::s_Boxes, Boxes[i]);
    }
    EXPECT_EQ(QuietCapture::Condition(), "pObj");
}
