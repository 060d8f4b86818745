// maptests -- unique-key insertion, lookup, ordered walks, removal on a running iterator, the
// red-black rules and the iterator checks.
#include "map.h"
#include "memorymanager.h"
#include "reportcapture.h"
#include "treevalidity.h"

#include <map>
#include <random>
#include <vector>

namespace
{

std::vector<std::pair<int, int>> Contents(const Map<int, int>& Values)
{
    std::vector<std::pair<int, int>> Result;
    for (Map<int, int>::Iterator Iter = Values.Begin(); Iter != Values.End(); ++Iter)
        Result.push_back({Iter.GetKey(), Iter.GetValue()});
    return Result;
}

} // namespace

// Inserting an existing key replaces its value and adds no node.
TEST(Map, InsertReplaces)
{
    Map<int, int> Values;
    Map<int, int>::Iterator First = Values.Insert(4, 40);
    Values.Insert(2, 20);
    Map<int, int>::Iterator Again = Values.Insert(4, 41);
    EXPECT_EQ(Again, First);
    EXPECT_EQ(Values.Size(), 2u);
    EXPECT_EQ(*Values.Find(4), 41);
}

// Find returns the end for a missing key; operator[] inserts a default value.
TEST(Map, FindAndIndex)
{
    Map<unsigned, float> Values;
    EXPECT_EQ(Values.Find(3), Values.End());
    EXPECT_EQ(Values.Begin(), Values.End());
    Values[3] += 1.5f;
    Values[3] += 1.0f;
    EXPECT_EQ(Values.Size(), 1u);
    EXPECT_EQ(Values.Find(3).GetValue(), 2.5f);
}

// Keys are visited in ascending order; unsigned keys compare as unsigned.
TEST(Map, AscendingWalk)
{
    Map<unsigned, int> Values;
    const unsigned Keys[] = {7, 0xFFFFFFF0u, 1, 300, 0};
    for (unsigned Key : Keys)
        Values.Insert(Key, int(Key % 100));
    std::vector<unsigned> Walked;
    for (Map<unsigned, int>::Iterator Iter = Values.Begin(); Iter != Values.End(); ++Iter)
        Walked.push_back(Iter.GetKey());
    EXPECT_EQ(Walked, (std::vector<unsigned>{0, 1, 7, 300, 0xFFFFFFF0u}));
}

// Removing some nodes on the running iterator removes exactly those and visits every node once,
// also when a removed node has two children.
TEST(Map, RemoveWhileWalking)
{
    Map<int, int> Values;
    for (int Key = 1; Key <= 100; ++Key)
        Values.Insert(Key, Key * 10);
    ASSERT_TRUE(Values.m_Root->m_Left && Values.m_Root->m_Right);
    const int RootKey = Values.m_Root->m_Key;

    std::vector<int> Visited;
    Map<int, int>::Iterator Iter = Values.Begin();
    while (Iter != Values.End())
    {
        int Key = Iter.GetKey();
        Visited.push_back(Key);
        if (Key % 3 == 0 || Key == RootKey)
            Values.Remove(Iter);
        else
            ++Iter;
    }
    std::vector<int> All;
    std::vector<std::pair<int, int>> Kept;
    for (int Key = 1; Key <= 100; ++Key)
    {
        All.push_back(Key);
        if (Key % 3 != 0 && Key != RootKey)
            Kept.push_back({Key, Key * 10});
    }
    EXPECT_EQ(Visited, All);
    EXPECT_EQ(Contents(Values), Kept);
    EXPECT_EQ(Values.Size(), Kept.size());
    EXPECT_EQ(CheckRedBlackTree(Values.m_Root, false), "");
}

// Random inserts, lookups and removals agree with std::map and keep the red-black rules.
TEST(Map, MatchesStandardMap)
{
    std::mt19937 Random(12345);
    Map<int, int> Values;
    std::map<int, int> Reference;
    for (int Round = 0; Round < 20000; ++Round)
    {
        int Key = int(Random() % 500);
        switch (Random() % 4)
        {
        case 0:
        case 1:
            Values.Insert(Key, Round);
            Reference[Key] = Round;
            break;
        case 2:
        {
            Map<int, int>::Iterator Found = Values.Find(Key);
            ASSERT_EQ(Found.m_Node != nullptr, Reference.count(Key) == 1);
            if (Found.m_Node)
            {
                Values.Remove(Found);
                std::map<int, int>::iterator Next = Reference.erase(Reference.find(Key));
                ASSERT_EQ(Found.m_Node ? Found.GetKey() : -1, Next == Reference.end() ? -1 : Next->first);
            }
            break;
        }
        default:
        {
            Map<int, int>::Iterator Found = Values.Find(Key);
            ASSERT_EQ(Found.m_Node != nullptr, Reference.count(Key) == 1);
            if (Found.m_Node)
            {
                ASSERT_EQ(Found.GetValue(), Reference[Key]);
            }
        }
        }
        if (Round % 500 == 0)
        {
            ASSERT_EQ(CheckRedBlackTree(Values.m_Root, false), "") << "round " << Round;
        }
    }
    ASSERT_EQ(Values.Size(), Reference.size());
    std::vector<std::pair<int, int>> Expected(Reference.begin(), Reference.end());
    EXPECT_EQ(Contents(Values), Expected);
    EXPECT_EQ(CheckRedBlackTree(Values.m_Root, false), "");

    // Emptying the map through removals leaves it all zero.
    for (Map<int, int>::Iterator Iter = Values.Begin(); Iter != Values.End();)
        Values.Remove(Iter);
    EXPECT_EQ(Values.m_Root, nullptr);
    EXPECT_EQ(Values.Size(), 0u);
}

// Ascending inserts stay balanced: the height stays within twice the log of the size.
TEST(Map, AscendingInsertsStayBalanced)
{
    Map<int, int> Values;
    for (int Key = 0; Key < 4096; ++Key)
        Values.Insert(Key, Key);
    EXPECT_EQ(CheckRedBlackTree(Values.m_Root, false), "");
    struct SHeight
    {
        static int Of(const Map<int, int>::SNode* pNode)
        {
            return pNode ? 1 + std::max(Of(pNode->m_Left), Of(pNode->m_Right)) : 0;
        }
    };
    EXPECT_LE(SHeight::Of(Values.m_Root), 24);
}

// Copies and assignment copy every pair; nested maps are independent; the target keeps its allocator.
TEST(Map, CopyAndAssign)
{
    Map<int, Map<int, int>> Outer;
    Outer[1][10] = 100;
    Outer[2][20] = 200;
    Map<int, Map<int, int>> Copy(Outer);
    Copy[1][11] = 110;
    EXPECT_EQ(Outer[1].Size(), 1u);
    EXPECT_EQ(Copy[1].Size(), 2u);

    MemoryManager Manager;
    alignas(8) static unsigned char s_Region[2048];
    ASSERT_TRUE(Manager.SetRegion(s_Region, sizeof(s_Region)));
    Map<int, int> Target;
    Target.m_Allocator = &Manager;
    Target.Insert(99, 0);
    Target = Outer[2];
    EXPECT_EQ(Target.m_Allocator, &Manager);
    EXPECT_TRUE(Manager.Owns(Target.m_Root));
    EXPECT_EQ(Contents(Target), (std::vector<std::pair<int, int>>{{20, 200}}));
    Target.Clear();
    EXPECT_EQ(Manager.m_Head->m_Next, nullptr);
}

// The end iterator's accessors report "m_Node" and give zeroed values; advancing leaves it at the
// end; removing at the end reports "ToRemove". Every report names Map's own iterator or Remove, and
// the map unit, at the line of its check.
TEST(Map, Checks)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    Map<int, int> Values;
    Values.Insert(1, 1);
    Map<int, int>::Iterator End = Values.End();
    EXPECT_EQ(*End, 0);
    EXPECT_EQ(End.GetKey(), 0);
    EXPECT_EQ(End.GetValue(), 0);
    ++End;
    EXPECT_EQ(End, Values.End());
    Values.Remove(End);
    EXPECT_EQ(Values.Size(), 1u);

    struct SCase { const char* m_Condition; const char* m_Function; };
    const SCase Cases[] = {
        {"m_Node", "Map<int, int>::_Iterator::operator*"},
        {"m_Node", "Map<int, int>::_Iterator::GetKey"},
        {"m_Node", "Map<int, int>::_Iterator::GetValue"},
        {"m_Node", "Map<int, int>::_Iterator::operator++"},
        {"ToRemove", "Map<int, int>::Remove"},
    };
    ASSERT_EQ(Capture.Boxes(), 5u);
    for (unsigned i = 0; i < 5; ++i)
    {
        std::string Prefix = std::string("Assertion failed: \"") + Cases[i].m_Condition + "\" ()\nin " +
                             Cases[i].m_Function + " in ";
        EXPECT_EQ(Capture.s_BoxTexts[i].rfind(Prefix, 0), 0u) << Capture.s_BoxTexts[i];
        std::string Report = Capture.s_BoxTexts[i].substr(0, Capture.s_BoxTexts[i].find("\nAbort"));
        EXPECT_EQ(ReportedSourceUnit(Report), "map") << Report;
        EXPECT_NE(ReportedSourceLine(Report).find(std::string("ASSERT(") + Cases[i].m_Condition + ")"), std::string::npos)
            << Report;
    }
}

// When the allocator runs out, Insert gives the end and operator[] a zeroed value; the map is unchanged.
TEST(Map, ExhaustedAllocator)
{
    MemoryManager Manager;
    alignas(8) static unsigned char s_Region[MemoryManager::kBlockHeaderSize + sizeof(Map<int, int>::SNode)];
    ASSERT_TRUE(Manager.SetRegion(s_Region, sizeof(s_Region)));
    Map<int, int> Values;
    Values.m_Allocator = &Manager;
    EXPECT_NE(Values.Insert(1, 10), Values.End());
    EXPECT_EQ(Values.Insert(2, 20), Values.End());
    Values[3] = 30;
    EXPECT_EQ(Values[4], 0);
    EXPECT_EQ(Contents(Values), (std::vector<std::pair<int, int>>{{1, 10}}));
    EXPECT_EQ(CheckRedBlackTree(Values.m_Root, false), "");
}
