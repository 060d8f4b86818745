// containersfuzzer -- Array, List, Map and Multimap against the standard containers as a model,
// under random sequences of insertions, removals, walks, copies and clears.
//
// Input: one byte of settings, then one operation per byte with its arguments after it. The
// settings choose the key range and where the containers take memory: the engine's new, a large
// region of a MemoryManager, or a region so small that allocations fail (where a failed insertion
// must leave the container as it was). After every operation the container must hold exactly the
// model's elements in the model's order; trees must stay valid red-black search trees with sound
// parent links, lists must link the same way forwards and backwards, and the memory manager's
// blocks must still tile its region. Elements own heap memory, so a lost or doubly destroyed
// element shows as a leak or a double free.
#include "array.h"
#include "fuzzsupport.h"
#include "list.h"
#include "map.h"
#include "memorymanager.h"
#include "multimap.h"

#include <cstdlib>
#include <iterator>
#include <list>
#include <map>
#include <vector>

// An element that owns heap memory, so copies, destruction and byte moves are all visible.
struct STracked
{
    explicit STracked(int Value = 0) : m_pValue(new int(Value)) {}
    STracked(const STracked& Other) : m_pValue(new int(*Other.m_pValue)) {}
    STracked& operator=(const STracked& Other)
    {
        *m_pValue = *Other.m_pValue;
        return *this;
    }
    ~STracked() { delete m_pValue; }
    int Get() const { return *m_pValue; }

    int* m_pValue;
};

static const unsigned kLargeRegion = 4u << 20;
static const unsigned kMaxOperations = 2000;

// Black height of a valid red-black search tree, or -1 when a rule is broken. Keys must increase
// in order (or not decrease, with AllowEqual).
template <typename TNode>
static int CheckSubtree(const TNode* pNode, const TNode* pParent, bool AllowEqual, const TNode** ppPrevious)
{
    if (!pNode)
        return 1;
    if (pNode->m_Parent != pParent || pNode->m_Color > 1)
        return -1;
    if (pNode->m_Color == 0 && pParent && pParent->m_Color == 0)
        return -1;
    const int Left = CheckSubtree(pNode->m_Left, pNode, AllowEqual, ppPrevious);
    if (Left < 0)
        return -1;
    if (*ppPrevious && (AllowEqual ? pNode->m_Key < (*ppPrevious)->m_Key : !((*ppPrevious)->m_Key < pNode->m_Key)))
        return -1;
    *ppPrevious = pNode;
    const int Right = CheckSubtree(pNode->m_Right, pNode, AllowEqual, ppPrevious);
    if (Right < 0 || Right != Left)
        return -1;
    return Left + int(pNode->m_Color);
}

template <typename TNode>
static bool IsValidTree(const TNode* pRoot, bool AllowEqual)
{
    const TNode* pPrevious = nullptr;
    return (!pRoot || pRoot->m_Color == 1) && CheckSubtree(pRoot, static_cast<const TNode*>(nullptr), AllowEqual, &pPrevious) > 0;
}

// Both orderings hold the same pairs in the same order, the tree is valid, and Size agrees.
template <typename TMap, typename TModel>
static void CheckMap(const TMap& Map, const TModel& Model, bool AllowEqual)
{
    FUZZ_CHECK(IsValidTree(Map.m_Root, AllowEqual));
    FUZZ_CHECK(Map.Size() == Model.size());
    auto Expected = Model.begin();
    for (auto Iter = Map.Begin(); Iter != Map.End(); ++Iter, ++Expected)
    {
        FUZZ_CHECK(Expected != Model.end());
        FUZZ_CHECK(Iter.GetKey() == Expected->first);
        FUZZ_CHECK(Iter.GetValue().Get() == Expected->second);
        FUZZ_CHECK((*Iter).Get() == Expected->second);
    }
    FUZZ_CHECK(Expected == Model.end());
}

static void CheckList(const List<STracked>& List, const std::list<int>& Model)
{
    FUZZ_CHECK(List.Size() == Model.size());
    FUZZ_CHECK((List.m_Head == nullptr) == Model.empty());
    FUZZ_CHECK((List.m_Tail == nullptr) == Model.empty());
    auto Expected = Model.begin();
    const ::List<STracked>::SNode* pPrevious = nullptr;
    for (auto Iter = List.Begin(); Iter != List.End(); ++Iter, ++Expected)
    {
        FUZZ_CHECK(Expected != Model.end());
        FUZZ_CHECK((*Iter).Get() == *Expected);
        FUZZ_CHECK(Iter.m_Node->m_Prev == pPrevious);
        pPrevious = Iter.m_Node;
    }
    FUZZ_CHECK(Expected == Model.end());
    FUZZ_CHECK(List.m_Tail == pPrevious);
}

static void CheckArray(const Array<STracked>& Array, const std::vector<int>& Model)
{
    FUZZ_CHECK(Array.Size() == Model.size());
    FUZZ_CHECK(Array.m_Capacity >= Array.m_Size);
    FUZZ_CHECK((Array.m_Array == nullptr) == (Array.m_Capacity == 0));
    for (unsigned i = 0; i < Array.Size(); ++i)
        FUZZ_CHECK(Array[i].Get() == Model[i]);
}

// The blocks lie back to back from the region's start to its end, linked both ways, and no two
// neighbours are both free.
static void CheckRegion(const MemoryManager& Manager, const unsigned char* pRegion, unsigned RegionSize)
{
    const SMemoryBlock* pPrevious = nullptr;
    const unsigned char* pExpected = pRegion;
    for (const SMemoryBlock* pBlock = Manager.m_Head; pBlock; pBlock = pBlock->m_Next)
    {
        const unsigned char* pStart = reinterpret_cast<const unsigned char*>(pBlock);
        // A block handed out whole may be followed by a small free pad that realigns the next one.
        FUZZ_CHECK(pStart >= pExpected && pStart < pExpected + 8);
        FUZZ_CHECK(pStart == pExpected || (pPrevious && pPrevious->m_Used));
        FUZZ_CHECK(pBlock->m_Manager == &Manager);
        FUZZ_CHECK(pBlock->m_Prev == pPrevious);
        FUZZ_CHECK(!(pPrevious && !pPrevious->m_Used && !pBlock->m_Used));
        pExpected = pStart + MemoryManager::kBlockHeaderSize + pBlock->m_Size;
        pPrevious = pBlock;
    }
    FUZZ_CHECK(pExpected == pRegion + RegionSize);
}

struct SContainers
{
    Map<unsigned, STracked>      m_Map;
    std::map<unsigned, int>      m_MapModel;
    Multimap<unsigned, STracked> m_Multimap;
    std::multimap<unsigned, int> m_MultimapModel;
    List<STracked>               m_List;
    std::list<int>               m_ListModel;
    Array<STracked>              m_Array;
    std::vector<int>             m_ArrayModel;
};

// Walks a map or multimap from the start, removing the pairs the input picks with the running
// iterator, which must then point at the removed pair's successor.
template <typename TMap, typename TModel>
static void WalkAndRemove(TMap& Map, TModel& Model, FuzzReader& Reader)
{
    auto Iter = Map.Begin();
    auto Expected = Model.begin();
    while (Iter != Map.End())
    {
        FUZZ_CHECK(Expected != Model.end());
        FUZZ_CHECK(Iter.GetKey() == Expected->first && Iter.GetValue().Get() == Expected->second);
        if (Reader.Byte() & 1)
        {
            Map.Remove(Iter);
            Expected = Model.erase(Expected);
            FUZZ_CHECK((Iter == Map.End()) == (Expected == Model.end()));
            if (Expected != Model.end())
                FUZZ_CHECK(Iter.GetKey() == Expected->first && Iter.GetValue().Get() == Expected->second);
        }
        else
        {
            ++Iter;
            ++Expected;
        }
    }
    FUZZ_CHECK(Expected == Model.end());
}

// Removes the pair at a chosen position; the iterator must move on to its successor.
template <typename TMap, typename TModel>
static void RemoveAt(TMap& Map, TModel& Model, unsigned Position)
{
    if (Model.empty())
        return;
    Position %= unsigned(Model.size());
    auto Iter = Map.Begin();
    for (unsigned i = 0; i < Position; ++i)
        ++Iter;
    auto Next = Model.erase(std::next(Model.begin(), Position));
    Map.Remove(Iter);
    FUZZ_CHECK((Iter == Map.End()) == (Next == Model.end()));
    if (Next != Model.end())
        FUZZ_CHECK(Iter.GetKey() == Next->first && Iter.GetValue().Get() == Next->second);
}

static void RunMapOperation(SContainers& C, unsigned Operation, FuzzReader& Reader, unsigned KeyMask, bool Tight, int Value)
{
    const unsigned Key = Reader.Byte() & KeyMask;
    switch (Operation)
    {
    case 0:   // insert or replace
    {
        auto Iter = C.m_Map.Insert(Key, STracked(Value));
        if (Iter == C.m_Map.End())
        {
            FUZZ_CHECK(Tight && !C.m_MapModel.count(Key));
            break;
        }
        FUZZ_CHECK(Iter.GetKey() == Key && Iter.GetValue().Get() == Value);
        C.m_MapModel[Key] = Value;
        break;
    }
    case 1:   // the index operator inserts a default value when the key is missing
        if (Tight && !C.m_MapModel.count(Key))
            break;
        C.m_Map[Key] = STracked(Value);
        C.m_MapModel[Key] = Value;
        break;
    case 2:   // find
    {
        auto Iter = C.m_Map.Find(Key);
        auto Expected = C.m_MapModel.find(Key);
        FUZZ_CHECK((Iter == C.m_Map.End()) == (Expected == C.m_MapModel.end()));
        if (Expected != C.m_MapModel.end())
            FUZZ_CHECK(Iter.GetKey() == Key && Iter.GetValue().Get() == Expected->second);
        break;
    }
    case 3:   // remove by key
    {
        auto Iter = C.m_Map.Find(Key);
        if (Iter == C.m_Map.End())
            break;
        C.m_Map.Remove(Iter);
        auto Next = C.m_MapModel.erase(C.m_MapModel.find(Key));
        FUZZ_CHECK((Iter == C.m_Map.End()) == (Next == C.m_MapModel.end()));
        if (Next != C.m_MapModel.end())
            FUZZ_CHECK(Iter.GetKey() == Next->first);
        break;
    }
    case 4:
        WalkAndRemove(C.m_Map, C.m_MapModel, Reader);
        break;
    case 5:   // a copy holds the same pairs and shares nothing; assignment brings them back
    {
        Map<unsigned, STracked> Copy(C.m_Map);
        FUZZ_CHECK(Copy.m_Allocator == nullptr);
        CheckMap(Copy, C.m_MapModel, false);
        if (!Tight)
        {
            C.m_Map.Clear();
            C.m_Map = Copy;
            CheckMap(C.m_Map, C.m_MapModel, false);
        }
        break;
    }
    case 6:
        C.m_Map.Clear();
        C.m_MapModel.clear();
        break;
    }
    CheckMap(C.m_Map, C.m_MapModel, false);
}

static void RunMultimapOperation(SContainers& C, unsigned Operation, FuzzReader& Reader, unsigned KeyMask, bool Tight, int Value)
{
    const unsigned Key = Reader.Byte() & KeyMask;
    switch (Operation)
    {
    case 0:   // insert: after every pair with an equal key
    case 1:
    {
        auto Iter = C.m_Multimap.Insert(Key, STracked(Value));
        if (Iter == C.m_Multimap.End())
        {
            FUZZ_CHECK(Tight);
            break;
        }
        FUZZ_CHECK(Iter.GetKey() == Key && Iter.GetValue().Get() == Value);
        C.m_MultimapModel.insert(std::make_pair(Key, Value));
        break;
    }
    case 2:   // find: the first pair with the key
    {
        auto Iter = C.m_Multimap.Find(Key);
        auto Expected = C.m_MultimapModel.find(Key) == C.m_MultimapModel.end() ? C.m_MultimapModel.end()
                                                                                : C.m_MultimapModel.lower_bound(Key);
        FUZZ_CHECK((Iter == C.m_Multimap.End()) == (Expected == C.m_MultimapModel.end()));
        if (Expected != C.m_MultimapModel.end())
            FUZZ_CHECK(Iter.GetKey() == Key && Iter.GetValue().Get() == Expected->second);
        break;
    }
    case 3:
        RemoveAt(C.m_Multimap, C.m_MultimapModel, Reader.Word());
        break;
    case 4:
        WalkAndRemove(C.m_Multimap, C.m_MultimapModel, Reader);
        break;
    case 5:
    {
        Multimap<unsigned, STracked> Copy(C.m_Multimap);
        FUZZ_CHECK(Copy.m_Allocator == nullptr);
        CheckMap(Copy, C.m_MultimapModel, true);
        if (!Tight)
        {
            C.m_Multimap = Copy;
            CheckMap(C.m_Multimap, C.m_MultimapModel, true);
        }
        break;
    }
    case 6:
        C.m_Multimap.Clear();
        C.m_MultimapModel.clear();
        break;
    }
    CheckMap(C.m_Multimap, C.m_MultimapModel, true);
}

static void RunListOperation(SContainers& C, unsigned Operation, FuzzReader& Reader, bool Tight, int Value)
{
    switch (Operation)
    {
    case 0:
    case 1:
    {
        const unsigned Before = C.m_List.Size();
        C.m_List.PushBack(STracked(Value));
        if (C.m_List.Size() == Before)
        {
            FUZZ_CHECK(Tight);
            break;
        }
        C.m_ListModel.push_back(Value);
        break;
    }
    case 2:
        C.m_List.PopFront();
        if (!C.m_ListModel.empty())
            C.m_ListModel.pop_front();
        break;
    case 3:
        C.m_List.PopBack();
        if (!C.m_ListModel.empty())
            C.m_ListModel.pop_back();
        break;
    case 4:   // pop at an iterator, or the node itself
    {
        if (C.m_ListModel.empty())
            break;
        const unsigned Position = Reader.Word() % unsigned(C.m_ListModel.size());
        auto Iter = C.m_List.Begin();
        for (unsigned i = 0; i < Position; ++i)
            ++Iter;
        if (Reader.Byte() & 1)
            C.m_List.Pop(Iter);
        else
            C.m_List.Pop(Iter.m_Node);
        C.m_ListModel.erase(std::next(C.m_ListModel.begin(), Position));
        break;
    }
    case 5:
    {
        List<STracked> Copy(C.m_List);
        FUZZ_CHECK(Copy.m_Allocator == nullptr);
        CheckList(Copy, C.m_ListModel);
        if (!Tight)
            C.m_List = Copy;
        break;
    }
    case 6:
        C.m_List.Clear();
        C.m_ListModel.clear();
        break;
    }
    CheckList(C.m_List, C.m_ListModel);
}

static void RunArrayOperation(SContainers& C, unsigned Operation, FuzzReader& Reader, bool Tight, int Value)
{
    Array<STracked>& A = C.m_Array;
    switch (Operation)
    {
    case 0:   // push a new value, or a copy of one of the array's own elements (which may move)
    case 1:
    {
        const unsigned Before = A.Size();
        const unsigned Capacity = A.m_Capacity;
        const bool OwnElement = Operation == 1 && Before > 0;
        const unsigned Source = OwnElement ? Reader.Word() % Before : 0;
        const int Pushed = OwnElement ? C.m_ArrayModel[Source] : Value;
        if (OwnElement)
            A.PushBack(A[Source]);
        else
            A.PushBack(STracked(Value));
        if (A.Size() == Before)
        {
            FUZZ_CHECK(Tight && A.m_Capacity == Capacity);
            break;
        }
        if (Capacity == Before)
        {
            unsigned Expected = Capacity * 2 < A.m_ReservedSize ? A.m_ReservedSize : Capacity * 2;
            FUZZ_CHECK(A.m_Capacity == (Expected ? Expected : 1));
        }
        C.m_ArrayModel.push_back(Pushed);
        break;
    }
    case 2:   // overwrite an element
        if (!C.m_ArrayModel.empty())
        {
            const unsigned Index = Reader.Word() % unsigned(C.m_ArrayModel.size());
            A[Index] = STracked(Value);
            C.m_ArrayModel[Index] = Value;
        }
        break;
    case 3:   // clear, deflating to the reserve or keeping the storage
    {
        const unsigned Capacity = A.m_Capacity;
        A.Clear();
        C.m_ArrayModel.clear();
        if (!A.m_DeflateOnClear)
            FUZZ_CHECK(A.m_Capacity == Capacity);
        else if (A.m_ReservedSize == 0)
            FUZZ_CHECK(A.m_Array == nullptr && A.m_Capacity == 0);
        else if (!Tight)
            FUZZ_CHECK(A.m_Capacity == A.m_ReservedSize);
        break;
    }
    case 4:   // reallocate to at least the size
    {
        const unsigned Asked = A.Size() + Reader.Below(8);
        const unsigned Capacity = A.m_Capacity;
        A.Reallocate(Asked);
        unsigned Expected = Asked < A.m_ReservedSize ? A.m_ReservedSize : Asked;
        Expected = Expected ? Expected : 1;
        FUZZ_CHECK(A.m_Capacity == Expected || (Tight && A.m_Capacity == Capacity));
        break;
    }
    case 5:   // settings
        A.m_ReservedSize = Reader.Below(12);
        A.m_DeflateOnClear = Reader.Byte() & 1;
        break;
    // a copy has its own storage, the settings and no allocator; assignment brings it back
    case 6:
    {
        Array<STracked> Copy(A);
        FUZZ_CHECK(Copy.m_Allocator == nullptr && Copy.m_ReservedSize == A.m_ReservedSize &&
                   Copy.m_DeflateOnClear == A.m_DeflateOnClear);
        FUZZ_CHECK(Copy.m_Array == nullptr || Copy.m_Array != A.m_Array);
        CheckArray(Copy, C.m_ArrayModel);
        if (!Tight)
            A = Copy;
        break;
    }
    }
    CheckArray(A, C.m_ArrayModel);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t Size)
{
    static const bool s_Started = (FuzzStart(nullptr), true);
    (void)s_Started;

    FuzzReader Reader(pData, Size);
    const uint8_t Settings = Reader.Byte();
    const unsigned KeyMask = (Settings & 1) ? 0x07 : 0xFF;
    // 0 engine new, 1 a large region, 2 a tight region
    const unsigned Memory = (Settings >> 1) % 3;
    const bool Tight = Memory == 2;
    const unsigned RegionSize = Memory == 1 ? kLargeRegion : 256 + 8 * Reader.Below(256);

    // One region serves every input; the manager outlives the containers, whose nodes it holds.
    alignas(16) static unsigned char s_Region[kLargeRegion];
    unsigned char* const pRegion = s_Region;
    MemoryManager Manager;
    if (Memory)
        FUZZ_CHECK(Manager.SetRegion(pRegion, RegionSize));
    {
        SContainers C;
        if (Memory)
        {
            C.m_Map.m_Allocator = &Manager;
            C.m_Multimap.m_Allocator = &Manager;
            C.m_List.m_Allocator = &Manager;
            C.m_Array.m_Allocator = &Manager;
        }

        for (unsigned Step = 0; Step < kMaxOperations && !Reader.IsEmpty(); ++Step)
        {
            const uint8_t Choice = Reader.Byte();
            const unsigned Operation = Choice & 7;
            const int Value = int(Step) + 1;
            switch ((Choice >> 3) & 3)
            {
            case 0: RunMapOperation(C, Operation % 7, Reader, KeyMask, Tight, Value); break;
            case 1: RunMultimapOperation(C, Operation % 7, Reader, KeyMask, Tight, Value); break;
            case 2: RunListOperation(C, Operation % 7, Reader, Tight, Value); break;
            case 3: RunArrayOperation(C, Operation % 7, Reader, Tight, Value); break;
            }
            if (Memory)
                CheckRegion(Manager, pRegion, RegionSize);
        }
    }
    if (Memory)
    {
        // Every container gave its memory back: one free block covers the region again.
        CheckRegion(Manager, pRegion, RegionSize);
        FUZZ_CHECK(Manager.m_Head && !Manager.m_Head->m_Used && !Manager.m_Head->m_Next);
    }
    return 0;
}
