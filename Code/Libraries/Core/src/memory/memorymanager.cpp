// memorymanager -- block allocation, splitting and merging, and the engine's allocation operators.
#include "memorymanager.h"

#include "engineassert.h"

#include <cstdint>
#include <cstdlib>
#include <new>

// Carves each manager's region into a linked list of blocks, every header sitting directly before
// its payload, and routes the program's new and delete to those regions or to the process heap.
// SetRegion turns the region into one free block; Allocate takes the first free block that fits
// and splits off the excess; Free merges a returned block with free neighbours. Managers that have
// a region form a second list, which delete searches by address, so s_Enabled and s_Current may
// change between a new and its delete. Blocks must be deleted before their manager is destroyed.
static_assert(MemoryManager::kBlockHeaderSize % 8 == 0, "block headers keep payloads 8-aligned");

bool MemoryManager::s_Enabled = false;
MemoryManager* MemoryManager::s_Current = nullptr;

// Managers that have a region, so that delete can tell whose block a pointer is.
static MemoryManager* s_FirstWithRegion = nullptr;
// Counts calls to the replaced operator new forms, failed ones included. Blocks taken straight
// from Allocate, as a Map with m_Allocator set does, are not counted.
static unsigned long long s_AllocationCount = 0;

static uintptr_t Address(const void* pPointer)
{
    return reinterpret_cast<uintptr_t>(pPointer);
}

static SMemoryBlock* HeaderOf(void* pPayload)
{
    return reinterpret_cast<SMemoryBlock*>(static_cast<unsigned char*>(pPayload) - MemoryManager::kBlockHeaderSize);
}

static void* PayloadOf(SMemoryBlock* pBlock)
{
    return reinterpret_cast<unsigned char*>(pBlock) + MemoryManager::kBlockHeaderSize;
}

MemoryManager::~MemoryManager()
{
    // ppLink points at the link itself, so unlinking the first manager needs no special case. A
    // manager without a region is simply not found. The region's memory is not released here.
    for (MemoryManager** ppLink = &s_FirstWithRegion; *ppLink; ppLink = &(*ppLink)->m_NextWithRegion)
    {
        if (*ppLink == this)
        {
            *ppLink = m_NextWithRegion;
            break;
        }
    }
    // Later allocations then go to the default manager rather than to a destroyed one.
    if (s_Current == this)
        s_Current = nullptr;
}

bool MemoryManager::SetRegion(void* pRegion, unsigned Size)
{
    // A region can be set only once, and it must hold a header and at least one payload byte.
    if (m_Head || !pRegion || Size <= kBlockHeaderSize)
        return false;
    // The header lives inside the region, so m_Head is also the region's start, which Owns relies
    // on. Splitting and merging both leave the front header where it is.
    SMemoryBlock* pBlock = static_cast<SMemoryBlock*>(pRegion);
    pBlock->m_Manager = this;
    pBlock->m_Used = false;
    pBlock->m_Size = Size - kBlockHeaderSize;
    pBlock->m_Prev = nullptr;
    pBlock->m_Next = nullptr;
    m_Head = pBlock;
    m_RegionEnd = static_cast<unsigned char*>(pRegion) + Size;
    m_NextWithRegion = s_FirstWithRegion;
    s_FirstWithRegion = this;
    return true;
}

void* MemoryManager::Allocate(unsigned Size)
{
    ASSERT(m_Head);
    const unsigned H = kBlockHeaderSize;
    // Rounds up to a multiple of 8, so 13 becomes 16. The sum is made in 64 bits because a Size
    // near the top of unsigned would otherwise wrap to a tiny request.
    unsigned long long Rounded = (static_cast<unsigned long long>(Size) + 7) & ~7ull;

    for (SMemoryBlock* pBlock = m_Head; pBlock; pBlock = pBlock->m_Next)
    {
        if (pBlock->m_Used || pBlock->m_Size < Rounded)
            continue;
        // The header size is a multiple of 8, so the payload is off by exactly as much as the
        // header.
        unsigned Misalignment = unsigned(Address(pBlock) % 8);
        if (Misalignment != 0)
        {
            // Padding, a second header and the request must all fit. For a header at 4 past a
            // multiple of 8 and a request of 16, that is 4 + H + 16 bytes.
            if (pBlock->m_Size < Rounded + H + 8 - Misalignment)
                continue;
            SplitToAlignment(8, pBlock);
            // The front piece stays in the list as a free block; Free merges it back once the
            // aligned block after it is released.
            pBlock = pBlock->m_Next;
        }
        // The rest must hold a header and at least one byte. Otherwise the caller gets the whole
        // block, and m_Size keeps its full length.
        if (pBlock->m_Size > Rounded + H)
            Split(pBlock, unsigned(Rounded));
        pBlock->m_Used = true;
        return PayloadOf(pBlock);
    }
    return nullptr;
}

void MemoryManager::Free(void* pPayload)
{
    ASSERT(m_Head);
    if (!m_Head || !pPayload)
        return;
    // The header is found by stepping back a fixed distance, so pPayload must be exactly what
    // Allocate returned.
    SMemoryBlock* pBlock = HeaderOf(pPayload);
    pBlock->m_Used = false;
    // The next block goes first, while pBlock's header still heads its own block. The previous
    // block then absorbs the result, so three free blocks become one.
    if (pBlock->m_Next && !pBlock->m_Next->m_Used)
        Coalesce(pBlock);
    if (pBlock->m_Prev && !pBlock->m_Prev->m_Used)
        Coalesce(pBlock->m_Prev);
}

void MemoryManager::Split(SMemoryBlock* BlockToSplit, unsigned Size)
{
    ASSERT(BlockToSplit->m_Size > Size + kBlockHeaderSize);
    if (!(BlockToSplit->m_Size > Size + kBlockHeaderSize))
        return;
    SMemoryBlock* pRest = reinterpret_cast<SMemoryBlock*>(reinterpret_cast<unsigned char*>(BlockToSplit) + kBlockHeaderSize + Size);
    pRest->m_Manager = this;
    pRest->m_Used = false;
    // Needs the old m_Size, so BlockToSplit is shortened only afterwards.
    pRest->m_Size = BlockToSplit->m_Size - Size - kBlockHeaderSize;
    pRest->m_Prev = BlockToSplit;
    pRest->m_Next = BlockToSplit->m_Next;
    if (pRest->m_Next)
        pRest->m_Next->m_Prev = pRest;
    BlockToSplit->m_Next = pRest;
    BlockToSplit->m_Size = Size;
}

void MemoryManager::SplitToAlignment(unsigned Alignment, SMemoryBlock* BlockToSplit)
{
    // Counts two headers, this block's and the one the split creates, so that the second payload
    // is aligned. With Alignment 8 and an address 4 past a multiple of 8, the pad is 4.
    unsigned AlignPad = Alignment - unsigned((Address(BlockToSplit) + 2 * kBlockHeaderSize) % Alignment);
    ASSERT(BlockToSplit->m_Size > AlignPad + kBlockHeaderSize);
    if (!(BlockToSplit->m_Size > AlignPad + kBlockHeaderSize))
        return;
    Split(BlockToSplit, AlignPad);
}

void MemoryManager::Coalesce(SMemoryBlock* First)
{
    ASSERT(!First->m_Used);
    ASSERT(First->m_Next);
    if (!First->m_Next)
        return;
    ASSERT(!First->m_Next->m_Used);
    if (First->m_Used || First->m_Next->m_Used)
        return;
    SMemoryBlock* pSecond = First->m_Next;
    // The second header becomes payload too: sizes 16 and 24 give 40 plus one header.
    First->m_Size += pSecond->m_Size + kBlockHeaderSize;
    First->m_Next = pSecond->m_Next;
    if (First->m_Next)
        First->m_Next->m_Prev = First;
}

bool MemoryManager::Owns(const void* pPointer) const
{
    // The end is exclusive. Integers are compared because ordering pointers into unrelated objects
    // is unspecified in C++.
    return m_Head && Address(pPointer) >= Address(m_Head) && Address(pPointer) < Address(m_RegionEnd);
}

MemoryManager* MemoryManager::GetDefault()
{
    // Built on first use, so an operator new that runs during static initialisation can already
    // reach it.
    static MemoryManager s_Default;
    return &s_Default;
}

MemoryManager* MemoryManager::FindOwner(const void* pPointer)
{
    for (MemoryManager* pManager = s_FirstWithRegion; pManager; pManager = pManager->m_NextWithRegion)
        if (pManager->Owns(pPointer))
            return pManager;
    return nullptr;
}

unsigned long long MemoryManager::GetAllocationCount()
{
    return s_AllocationCount;
}

// ---------------------------------------------------------------------------------------------
// The engine's allocation operators. They replace the C++ runtime's for the whole program.

// Memory for new and new[]: the current manager when the switch is on, else the process heap.
static void* EngineAllocate(std::size_t Size)
{
    ++s_AllocationCount;
    // Even an empty request must yield a non-null pointer.
    if (Size == 0)
        Size = 1;
    if (MemoryManager::s_Enabled)
    {
        // Checked before the cast to unsigned, which would cut a 64-bit size of 0x100000010 down
        // to 16.
        if (Size > 0xFFFFFFF0u)
            return nullptr;
        MemoryManager* pManager = MemoryManager::s_Current ? MemoryManager::s_Current : MemoryManager::GetDefault();
        // A full manager gives null; there is no fallback to the heap.
        return pManager->Allocate(unsigned(Size));
    }
    return malloc(Size);
}

static void EngineFree(void* pObj)
{
    if (!pObj)
        return;
    if (MemoryManager* pOwner = MemoryManager::FindOwner(pObj))
        pOwner->Free(pObj);
    else
        free(pObj);
}

// Over-aligned requests always use the heap; their deletes arrive with the alignment. The Windows
// C runtime has no aligned_alloc: its aligned blocks come from _aligned_malloc and go back to
// _aligned_free.
static void* EngineAllocateAligned(std::size_t Size, std::align_val_t Alignment)
{
    ++s_AllocationCount;
    std::size_t Align = static_cast<std::size_t>(Alignment);
    // aligned_alloc expects a multiple of the alignment: 40 bytes at 32 become 64. A zero size
    // stays zero here and is raised to Align below.
    std::size_t Rounded = (Size + Align - 1) / Align * Align;
#ifdef _WIN32
    return _aligned_malloc(Rounded ? Rounded : Align, Align);
#else
    return aligned_alloc(Align, Rounded ? Rounded : Align);
#endif
}

static void EngineFreeAligned(void* pObj)
{
#ifdef _WIN32
    _aligned_free(pObj);
#else
    free(pObj);
#endif
}

// Returning null from a throwing new would have the new-expression construct at address 0, so
// once the report has been answered these throw, as the language requires.
void* operator new(std::size_t Size)
{
    void* pObj = EngineAllocate(Size);
    ASSERT(pObj);
    if (!pObj)
        throw std::bad_alloc();
    return pObj;
}

void* operator new[](std::size_t Size)
{
    void* pObj = EngineAllocate(Size);
    ASSERT(pObj);
    if (!pObj)
        throw std::bad_alloc();
    return pObj;
}

void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
    // A failure is reported but still returned as null, which the tree's Attach checks for before
    // it constructs a node.
    void* pObj = EngineAllocate(Size);
    ASSERT(pObj);
    return pObj;
}

void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept
{
    void* pObj = EngineAllocate(Size);
    ASSERT(pObj);
    return pObj;
}

void* operator new(std::size_t Size, std::align_val_t Alignment)
{
    void* pObj = EngineAllocateAligned(Size, Alignment);
    ASSERT(pObj);
    if (!pObj)
        throw std::bad_alloc();
    return pObj;
}

void* operator new[](std::size_t Size, std::align_val_t Alignment)
{
    void* pObj = EngineAllocateAligned(Size, Alignment);
    ASSERT(pObj);
    if (!pObj)
        throw std::bad_alloc();
    return pObj;
}

void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
    void* pObj = EngineAllocateAligned(Size, Alignment);
    ASSERT(pObj);
    return pObj;
}

void* operator new[](std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
    void* pObj = EngineAllocateAligned(Size, Alignment);
    ASSERT(pObj);
    return pObj;
}

// Tree nodes are released through this form, whether they came from a container's allocator or
// from new; EngineFree tells them apart by address.
void operator delete(void* pObj) noexcept { EngineFree(pObj); }
void operator delete[](void* pObj) noexcept { EngineFree(pObj); }
void operator delete(void* pObj, std::size_t) noexcept { EngineFree(pObj); }
void operator delete[](void* pObj, std::size_t) noexcept { EngineFree(pObj); }
void operator delete(void* pObj, const std::nothrow_t&) noexcept { EngineFree(pObj); }
void operator delete[](void* pObj, const std::nothrow_t&) noexcept { EngineFree(pObj); }
void operator delete(void* pObj, std::align_val_t) noexcept { EngineFreeAligned(pObj); }
void operator delete[](void* pObj, std::align_val_t) noexcept { EngineFreeAligned(pObj); }
void operator delete(void* pObj, std::size_t, std::align_val_t) noexcept { EngineFreeAligned(pObj); }
void operator delete[](void* pObj, std::size_t, std::align_val_t) noexcept { EngineFreeAligned(pObj); }
void operator delete(void* pObj, std::align_val_t, const std::nothrow_t&) noexcept { EngineFreeAligned(pObj); }
void operator delete[](void* pObj, std::align_val_t, const std::nothrow_t&) noexcept { EngineFreeAligned(pObj); }
