// memorymanager -- a first-fit block allocator over one memory region, and the switch that routes
// the engine's global allocation operators through it.
//
// A region is tiled by blocks, each a header followed by its payload, in address order:
//
//   region: [hdr|payload......][hdr|pl][hdr|payload..........][hdr|payload]
//             ^ m_Head            m_Prev/m_Next link neighbours, null at both ends
//
// A header is kBlockHeaderSize bytes (32 on 64-bit), a multiple of 8, so a header at an 8-aligned
// address has an 8-aligned payload. Requests are rounded up to 8 bytes; a block with more room
// than a request plus a header is split, and the remainder becomes a new free block. Blocks that
// are handed out whole keep their slack, so payload sizes need not be multiples of 8 and a header
// can land on an address that is 4 mod 8. Such a block is used only after a small free pad
// (under 8 bytes) is cut off its front so that the block behind it is aligned. Freeing merges a
// block with both free neighbours, so no two neighbours are ever both free.
//
// The engine's new and new[] take memory from the current manager when s_Enabled is set and from
// the process heap otherwise. Delete returns every block to where it came from, whatever the
// switch says now: a pointer inside a manager's region goes back to that manager, anything else
// to the heap. Over-aligned requests (alignment above 16) always use the heap. A manager must
// outlive the blocks it handed out.
#pragma once

#include <cstddef>

class MemoryManager;

// The header in front of every block's payload. Packed because a header can sit at an address
// that is 4 mod 8 (behind a block handed out with its slack).
struct __attribute__((packed)) SMemoryBlock
{
    MemoryManager* m_Manager;   // the manager the block belongs to
    bool           m_Used;      // true while the block is handed out
    unsigned       m_Size;      // payload bytes, header not included
    SMemoryBlock*  m_Prev;      // neighbour at the lower address, or null
    SMemoryBlock*  m_Next;      // neighbour at the higher address, or null
};

class MemoryManager
{
public:
    static constexpr unsigned kBlockHeaderSize = (sizeof(SMemoryBlock) + 7) & ~7u;

    constexpr MemoryManager() : m_Head(nullptr), m_RegionEnd(nullptr), m_NextWithRegion(nullptr) {}
    ~MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // Gives the manager the Size bytes at pRegion, laid out as one free block. The region must
    // hold more than a header; a manager that already has a region keeps it (returns false).
    bool SetRegion(void* pRegion, unsigned Size);

    // payload of a first-fit block of Size bytes (rounded to 8), or null
    void* Allocate(unsigned Size);
    // returns a block and merges it with free neighbours
    void  Free(void* pPayload);
    // cuts a block after Size payload bytes; the rest becomes a free block
    void  Split(SMemoryBlock* BlockToSplit, unsigned Size);
    // cuts a free pad off the front so the next payload is aligned
    void  SplitToAlignment(unsigned Alignment, SMemoryBlock* BlockToSplit);
    // merges a free block with its free successor
    void  Coalesce(SMemoryBlock* First);

    // true when pPointer lies inside this manager's region
    bool Owns(const void* pPointer) const;

    // the manager new uses when s_Current is null; no region until given one
    static MemoryManager* GetDefault();
    // the manager whose region holds pPointer, or null
    static MemoryManager* FindOwner(const void* pPointer);
    // calls of the engine's new and new[] since start-up, all variants
    static unsigned long long GetAllocationCount();

    // routes the engine's new and new[] to s_Current (or the default manager)
    static bool           s_Enabled;
    static MemoryManager* s_Current;   // the manager new uses when enabled; null means GetDefault()

    SMemoryBlock* m_Head;              // first block of the region, null without a region

private:
    unsigned char* m_RegionEnd;        // one past the region's last byte
    MemoryManager* m_NextWithRegion;   // next manager in the list of those that have a region
};
