// handlepool -- items in numbered slots, named by handles that go stale when their slot is freed.
//
// A handle is the slot's generation in its high 16 bits and the slot's index + 1 in its low 16, so
// 0 names nothing. Freeing a slot moves its generation on (1 to 65535, never 0), so a handle kept
// past the free names nothing, even once the slot is taken again. Each slot's item is made on the
// slot's first use and lives as long as the pool, at the same address: it keeps its contents
// between uses (a voice keeps its source), and whoever takes a slot sets the fields it needs.
//
// Slots are added as Make finds none free, up to the pool's limit; Add adds one without taking it.
#pragma once

#include "array.h"

// The slot index a handle names (-1 for 0), whether the slot is live or the handle stale.
inline int HandleSlot(unsigned int Handle)
{
    return int(Handle & 0xFFFF) - 1;
}

template <typename T>
class HandlePool
{
public:
    static constexpr int kMaxSlots = 0xFFFE;   // the most a handle's low half can count

    // holds up to MaxSlots (at most kMaxSlots); none made yet
    explicit HandlePool(int MaxSlots);
    ~HandlePool();                         // deletes every item

    // takes the first free slot, adding one if none; 0 when full
    unsigned int Make();
    unsigned int Take(int Index);          // takes slot Index, which must be free, and names it
    int Add();                             // a new free slot's index; -1 when full
    // the item of a live slot the handle names; null otherwise
    T* Find(unsigned int Handle);
    void Free(unsigned int Handle);        // frees the slot a live handle names; others are ignored
    void FreeAt(int Index);                // frees slot Index and moves its generation on
    void Clear();                          // deletes every item and slot; generations start again

    int GetNumSlots() const;               // slots added so far
    bool IsLive(int Index) const;          // slot Index is taken
    T& At(int Index);                      // slot Index's item, live or not
    unsigned int HandleAt(int Index) const;   // the handle that names slot Index now

private:
    struct SSlot
    {
        T* m_pItem;
        unsigned int m_Generation;
        bool m_Live;
    };

    HandlePool(const HandlePool&);
    HandlePool& operator=(const HandlePool&);

    int FindIndex(unsigned int Handle) const;   // the live slot a handle names; -1 otherwise

    Array<SSlot> m_Slots;
    int m_MaxSlots;
};

template <typename T>
HandlePool<T>::HandlePool(int MaxSlots)
    : m_MaxSlots(MaxSlots < kMaxSlots ? MaxSlots : kMaxSlots)
{
}

template <typename T>
HandlePool<T>::~HandlePool()
{
    Clear();
}

template <typename T>
void HandlePool<T>::Clear()
{
    for (unsigned i = 0; i < m_Slots.Size(); ++i)
        delete m_Slots[i].m_pItem;
    m_Slots.Clear();
}

template <typename T>
unsigned int HandlePool<T>::Make()
{
    for (int i = 0; i < GetNumSlots(); ++i)
        if (!m_Slots[unsigned(i)].m_Live)
            return Take(i);
    int Index = Add();
    return Index < 0 ? 0 : Take(Index);
}

template <typename T>
unsigned int HandlePool<T>::Take(int Index)
{
    m_Slots[unsigned(Index)].m_Live = true;
    return HandleAt(Index);
}

template <typename T>
int HandlePool<T>::Add()
{
    if (GetNumSlots() >= m_MaxSlots)
        return -1;
    SSlot Slot = { new T(), 1, false };
    m_Slots.PushBack(Slot);
    return GetNumSlots() - 1;
}

template <typename T>
int HandlePool<T>::FindIndex(unsigned int Handle) const
{
    int Index = HandleSlot(Handle);
    if (Index < 0 || Index >= GetNumSlots())
        return -1;
    const SSlot& Slot = m_Slots[unsigned(Index)];
    return Slot.m_Live && Slot.m_Generation == (Handle >> 16) ? Index : -1;
}

template <typename T>
T* HandlePool<T>::Find(unsigned int Handle)
{
    int Index = FindIndex(Handle);
    return Index < 0 ? nullptr : m_Slots[unsigned(Index)].m_pItem;
}

template <typename T>
void HandlePool<T>::Free(unsigned int Handle)
{
    int Index = FindIndex(Handle);
    if (Index >= 0)
        FreeAt(Index);
}

template <typename T>
void HandlePool<T>::FreeAt(int Index)
{
    SSlot& Slot = m_Slots[unsigned(Index)];
    Slot.m_Live = false;
    Slot.m_Generation = (Slot.m_Generation + 1) & 0xFFFF;
    if (!Slot.m_Generation)
        Slot.m_Generation = 1;
}

template <typename T>
int HandlePool<T>::GetNumSlots() const
{
    return int(m_Slots.Size());
}

template <typename T>
bool HandlePool<T>::IsLive(int Index) const
{
    return m_Slots[unsigned(Index)].m_Live;
}

template <typename T>
T& HandlePool<T>::At(int Index)
{
    return *m_Slots[unsigned(Index)].m_pItem;
}

template <typename T>
unsigned int HandlePool<T>::HandleAt(int Index) const
{
    return (m_Slots[unsigned(Index)].m_Generation << 16) | unsigned(Index + 1);
}
