// listtests -- linking and unlinking nodes, walking while popping, and the list checks.
#include "list.h"
#include "reportcapture.h"

#include <vector>

namespace
{

std::vector<int> Contents(const List<int>& Values)
{
    std::vector<int> Result;
    for (List<int>::Iterator Iter = Values.Begin(); Iter != Values.End(); ++Iter)
        Result.push_back(*Iter);
    return Result;
}

// The links agree in both directions and with the size.
void ExpectConsistent(const List<int>& Values)
{
    unsigned Count = 0;
    const List<int>::SNode* pPrevious = nullptr;
    for (const List<int>::SNode* pNode = Values.m_Head; pNode; pNode = pNode->m_Next, ++Count)
    {
        EXPECT_EQ(pNode->m_Prev, pPrevious);
        pPrevious = pNode;
    }
    EXPECT_EQ(Values.m_Tail, pPrevious);
    EXPECT_EQ(Values.Size(), Count);
}

} // namespace

// Elements keep their insertion order.
TEST(List, PushBackOrder)
{
    List<int> Values;
    EXPECT_EQ(Values.Begin(), Values.End());
    for (int i = 1; i <= 4; ++i)
        Values.PushBack(i);
    EXPECT_EQ(Contents(Values), (std::vector<int>{1, 2, 3, 4}));
    ExpectConsistent(Values);
}

// Popping the only node empties the list; popping the tail of two leaves the head unlinked.
TEST(List, PopEnds)
{
    List<int> Single;
    Single.PushBack(1);
    Single.Pop(Single.m_Head);
    EXPECT_EQ(Single.m_Head, nullptr);
    EXPECT_EQ(Single.m_Tail, nullptr);
    EXPECT_EQ(Single.Size(), 0u);

    List<int> Pair;
    Pair.PushBack(1);
    Pair.PushBack(2);
    Pair.Pop(Pair.m_Tail);
    ASSERT_NE(Pair.m_Head, nullptr);
    EXPECT_EQ(Pair.m_Head->m_Next, nullptr);
    EXPECT_EQ(Pair.m_Tail, Pair.m_Head);
    EXPECT_EQ(Pair.Size(), 1u);
}

// Popping head, middle and tail, and PopFront / PopBack, keep the links consistent.
TEST(List, PopAnywhere)
{
    List<int> Values;
    for (int i = 1; i <= 6; ++i)
        Values.PushBack(i);
    Values.Pop(Values.m_Head->m_Next->m_Next);   // 3
    Values.Pop(Values.m_Head);                   // 1
    Values.PopBack();                            // 6
    Values.PopFront();                           // 2
    EXPECT_EQ(Contents(Values), (std::vector<int>{4, 5}));
    ExpectConsistent(Values);
    Values.PopBack();
    Values.PopBack();
    Values.PopBack();
    Values.PopFront();
    EXPECT_EQ(Values.Size(), 0u);
    ExpectConsistent(Values);
}

// Walking while popping: take the successor, then pop.
TEST(List, PopWhileWalking)
{
    List<int> Values;
    for (int i = 0; i < 10; ++i)
        Values.PushBack(i);
    List<int>::Iterator Iter = Values.Begin();
    while (Iter != Values.End())
    {
        List<int>::Iterator Next = Iter;
        ++Next;
        if (*Iter % 3 == 0)
            Values.Pop(Iter);
        Iter = Next;
    }
    EXPECT_EQ(Contents(Values), (std::vector<int>{1, 2, 4, 5, 7, 8}));
    ExpectConsistent(Values);
}

// A copy owns its own nodes; assignment replaces the contents.
TEST(List, Copy)
{
    List<List<int>> Outer;
    List<int> Inner;
    Inner.PushBack(7);
    Outer.PushBack(Inner);
    List<List<int>> Copy(Outer);
    (*Copy.Begin()).PushBack(8);
    EXPECT_EQ((*Outer.Begin()).Size(), 1u);
    EXPECT_EQ((*Copy.Begin()).Size(), 2u);

    List<int> Target;
    Target.PushBack(1);
    Target = Inner;
    EXPECT_EQ(Contents(Target), (std::vector<int>{7}));
}

// The checks: dereferencing the end, popping a null node and popping at the end report and do nothing.
TEST(List, Checks)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    List<int> Values;
    Values.PushBack(5);

    struct SCase { const char* m_Condition; const char* m_Function; };
    const SCase Cases[] = {
        {"m_Node", "List<int>::_Iterator::operator*"},
        {"PopNode", "List<int>::Pop"},
        {"ToPop", "List<int>::Pop"},
    };
    EXPECT_EQ(*Values.End(), 0);
    Values.Pop(static_cast<List<int>::SNode*>(nullptr));
    Values.Pop(Values.End());
    EXPECT_EQ(Values.Size(), 1u);
    EXPECT_EQ(*Values.Begin(), 5);

    ASSERT_EQ(Capture.Boxes(), 3u);
    for (unsigned i = 0; i < 3; ++i)
    {
        std::string Prefix = std::string("Assertion failed: \"") + Cases[i].m_Condition + "\" ()\nin " +
                             Cases[i].m_Function + " in ";
        EXPECT_EQ(Capture.s_BoxTexts[i].rfind(Prefix, 0), 0u) << Capture.s_BoxTexts[i];
        std::string Line = ReportedSourceLine(Capture.s_BoxTexts[i].substr(0, Capture.s_BoxTexts[i].find("\nAbort")));
        EXPECT_NE(Line.find(std::string("ASSERT(") + Cases[i].m_Condition + ")"), std::string::npos) << Line;
        EXPECT_EQ(ReportedSourceUnit(Capture.s_BoxTexts[i].substr(0, Capture.s_BoxTexts[i].find("\nAbort"))), "list");
    }
}
