// multimaptests -- equal keys in insertion order, removal, and agreement with std::multimap.
#include "multimap.h"
#include "reportcapture.h"
#include "treevalidity.h"

#include <map>
#include <random>
#include <vector>

namespace
{

std::vector<std::pair<unsigned, int>> Contents(const Multimap<unsigned, int>& Values)
{
    std::vector<std::pair<unsigned, int>> Result;
    for (Multimap<unsigned, int>::Iterator Iter = Values.Begin(); Iter != Values.End(); ++Iter)
        Result.push_back({Iter.GetKey(), *Iter});
    return Result;
}

} // namespace

// Pairs with equal keys come out in insertion order: (5,p) (3,q) (5,r) (5,s) walk as q, p, r, s.
TEST(Multimap, EqualKeysInInsertionOrder)
{
    Multimap<unsigned, char> Values;
    Values.Insert(5, 'p');
    Values.Insert(3, 'q');
    Values.Insert(5, 'r');
    Values.Insert(5, 's');
    std::string Walked;
    for (Multimap<unsigned, char>::Iterator Iter = Values.Begin(); Iter != Values.End(); ++Iter)
        Walked += *Iter;
    EXPECT_EQ(Walked, "qprs");
    EXPECT_EQ(Values.Size(), 4u);
    EXPECT_EQ(*Values.Find(5), 'p');
    EXPECT_EQ(Values.Find(4), Values.End());
}

// Random inserts (many equal keys) and removals at random positions agree with std::multimap,
// which also keeps equal keys in insertion order.
TEST(Multimap, MatchesStandardMultimap)
{
    std::mt19937 Random(777);
    Multimap<unsigned, int> Values;
    std::multimap<unsigned, int> Reference;
    for (int Round = 0; Round < 6000; ++Round)
    {
        unsigned Key = unsigned(Random() % 40);
        if (Random() % 3 != 0 || Reference.empty())
        {
            Values.Insert(Key, Round);
            Reference.insert({Key, Round});
        }
        else
        {
            // Remove the pair at a random position of the walk.
            unsigned Position = unsigned(Random() % Reference.size());
            Multimap<unsigned, int>::Iterator Iter = Values.Begin();
            std::multimap<unsigned, int>::iterator ReferenceIter = Reference.begin();
            for (unsigned i = 0; i < Position; ++i, ++Iter, ++ReferenceIter)
            {
            }
            ASSERT_EQ(*Iter, ReferenceIter->second);
            Values.Remove(Iter);
            ReferenceIter = Reference.erase(ReferenceIter);
            ASSERT_EQ(Iter.m_Node ? *Iter : -1, ReferenceIter == Reference.end() ? -1 : ReferenceIter->second);
        }
        if (Round % 250 == 0)
        {
            ASSERT_EQ(CheckRedBlackTree(Values.m_Root, true), "") << "round " << Round;
        }
    }
    std::vector<std::pair<unsigned, int>> Expected(Reference.begin(), Reference.end());
    EXPECT_EQ(Contents(Values), Expected);
    EXPECT_EQ(CheckRedBlackTree(Values.m_Root, true), "");
}

// Copies keep every pair in order.
TEST(Multimap, Copy)
{
    Multimap<unsigned, int> Values;
    for (int i = 0; i < 10; ++i)
        Values.Insert(unsigned(i % 3), i);
    Multimap<unsigned, int> Copy(Values);
    EXPECT_EQ(Contents(Copy), Contents(Values));
    Multimap<unsigned, int> Target;
    Target.Insert(9, 9);
    Target = Values;
    EXPECT_EQ(Contents(Target), Contents(Values));
}

// The end iterator reports "m_Node" on dereference and advance, and stays at the end; removing at
// the end reports "ToRemove". The reports name Multimap's own iterator and the multimap unit.
TEST(Multimap, Checks)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    Multimap<unsigned, int> Values;
    Multimap<unsigned, int>::Iterator End = Values.End();
    EXPECT_EQ(*End, 0);
    ++End;
    EXPECT_EQ(End, Values.End());
    Values.Remove(End);
    ASSERT_EQ(Capture.Boxes(), 3u);
    const char* const Functions[] = {"Multimap<unsigned int, int>::_Iterator::operator*",
                                     "Multimap<unsigned int, int>::_Iterator::operator++",
                                     "Multimap<unsigned int, int>::Remove"};
    const char* const Conditions[] = {"m_Node", "m_Node", "ToRemove"};
    for (unsigned i = 0; i < 3; ++i)
    {
        std::string Prefix = std::string("Assertion failed: \"") + Conditions[i] + "\" ()\nin " + Functions[i] + " in ";
        EXPECT_EQ(Capture.s_BoxTexts[i].rfind(Prefix, 0), 0u) << Capture.s_BoxTexts[i];
        std::string Report = Capture.s_BoxTexts[i].substr(0, Capture.s_BoxTexts[i].find("\nAbort"));
        EXPECT_EQ(ReportedSourceUnit(Report), "multimap") << Report;
    }
}
