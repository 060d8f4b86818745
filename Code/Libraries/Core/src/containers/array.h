// array -- a growable contiguous array.
//
// Does not allocate until the first element is added (or a reserve is asked for). Full arrays
// double their capacity, so capacities run 1, 2, 4, 8, ... from an empty array without reserve;
// m_ReservedSize is a lower bound for every (re)allocation. Elements move between storages as raw
// bytes, so store only types that survive a byte-wise move: plain values, and records whose
// members are themselves engine containers. Copies of an array copy-construct each element.
//
// Storage comes from m_Allocator when set, else from the engine's new[]; it is released with the
// engine's delete, which hands a block back to whichever manager it came from.
#pragma once

#include "engineassert.h"
#include "memorymanager.h"

#include <cstring>
#include <new>

template <typename T>
class Array
{
public:
    constexpr Array() : m_Array(nullptr), m_Size(0), m_Capacity(0), m_ReservedSize(0), m_DeflateOnClear(true), m_Allocator(nullptr) {}
    Array(const Array& Other);              // copies the elements, the reserve and the deflate flag; never the allocator
    Array& operator=(const Array& Other);   // replaces the elements with copies of Other's; keeps its own settings
    ~Array();                               // destroys the elements and releases the storage

    unsigned Size() const { return m_Size; }          // number of elements in use
    T&       operator[](unsigned Index);              // element Index; reports an index at or past Size
    const T& operator[](unsigned Index) const;        // element Index; reports an index at or past Size
    void     PushBack(const T& Value);                // appends a copy, doubling the capacity when full
    void     Clear();                                 // destroys the elements; deflates to the reserve if m_DeflateOnClear
    void     Reallocate(unsigned Capacity);           // moves the elements to storage for Capacity (at least the reserve, at least 1)

    T*             m_Array;            // element storage, null when none is held
    unsigned       m_Size;             // elements in use
    unsigned       m_Capacity;         // elements the storage holds
    unsigned       m_ReservedSize;     // lower bound for the capacity whenever storage is allocated
    bool           m_DeflateOnClear;   // Clear gives storage back (down to the reserve)
    MemoryManager* m_Allocator;        // where storage comes from; null: the engine's new[]

private:
    void ReleaseStorage();
    static T& Dump();   // a zeroed element that failed accesses refer to
};

template <typename T>
Array<T>::Array(const Array& Other)
    : m_Array(nullptr), m_Size(0), m_Capacity(0), m_ReservedSize(Other.m_ReservedSize), m_DeflateOnClear(Other.m_DeflateOnClear), m_Allocator(nullptr)
{
    if (m_ReservedSize)
        Reallocate(m_ReservedSize);
    if (Other.m_Size)
    {
        Reallocate(Other.m_Size);
        if (m_Capacity < Other.m_Size)
            return;
        for (unsigned i = 0; i < Other.m_Size; ++i)
            new (&m_Array[i]) T(Other.m_Array[i]);
        m_Size = Other.m_Size;
    }
}

template <typename T>
Array<T>& Array<T>::operator=(const Array& Other)
{
    if (this == &Other)
        return *this;
    for (unsigned i = 0; i < m_Size; ++i)
        m_Array[i].~T();
    m_Size = 0;
    if (m_Capacity < Other.m_Size)
        Reallocate(Other.m_Size);
    if (m_Capacity < Other.m_Size)
        return *this;
    for (unsigned i = 0; i < Other.m_Size; ++i)
        new (&m_Array[i]) T(Other.m_Array[i]);
    m_Size = Other.m_Size;
    return *this;
}

template <typename T>
Array<T>::~Array()
{
    for (unsigned i = 0; i < m_Size; ++i)
        m_Array[i].~T();
    m_Size = 0;
    ReleaseStorage();
}

template <typename T>
inline T& Array<T>::operator[](unsigned Index)   // inline: every game loop reads through it
{
    ASSERTDESC(Index < m_Size, "Array index out of bounds.");
    if (Index >= m_Size)
        return Dump();
    return m_Array[Index];
}

template <typename T>
inline const T& Array<T>::operator[](unsigned Index) const
{
    ASSERTDESC(Index < m_Size, "Array index out of bounds.");
    if (Index >= m_Size)
        return Dump();
    return m_Array[Index];
}

template <typename T>
void Array<T>::PushBack(const T& Value)
{
    const T* pValue = &Value;
    if (!m_Array || m_Size == m_Capacity)
    {
        // The value may be one of our own elements, which the reallocation moves.
        bool Own = m_Array && pValue >= m_Array && pValue < m_Array + m_Size;
        unsigned Index = Own ? unsigned(pValue - m_Array) : 0;
        Reallocate(m_Capacity * 2);
        if (!m_Array || m_Size == m_Capacity)
            return;   // out of memory: the storage is unchanged and the element is not added
        if (Own)
            pValue = &m_Array[Index];
    }
    new (&m_Array[m_Size]) T(*pValue);
    ++m_Size;
}

template <typename T>
void Array<T>::Clear()
{
    for (unsigned i = 0; i < m_Size; ++i)
        m_Array[i].~T();
    m_Size = 0;
    if (!m_DeflateOnClear)
        return;
    if (m_ReservedSize)
        Reallocate(m_ReservedSize);
    else
        ReleaseStorage();
}

template <typename T>
void Array<T>::Reallocate(unsigned Capacity)
{
    if (Capacity < m_ReservedSize)
        Capacity = m_ReservedSize;
    if (Capacity == 0)
        Capacity = 1;
    if (Capacity == m_Capacity)
        return;

    size_t Bytes = size_t(Capacity) * sizeof(T);
    void* pStorage = nullptr;
    if (m_Allocator)
        pStorage = Bytes <= 0xFFFFFFF0u ? m_Allocator->Allocate(unsigned(Bytes)) : nullptr;
    else
        pStorage = ::operator new[](Bytes, std::nothrow);
    if (!pStorage)
        return;

    T* pNewArray = static_cast<T*>(pStorage);
    unsigned Kept = m_Size < Capacity ? m_Size : Capacity;
    if (m_Array && Kept)
        memcpy(static_cast<void*>(pNewArray), static_cast<const void*>(m_Array), size_t(Kept) * sizeof(T));
    ::operator delete[](static_cast<void*>(m_Array));
    m_Array = pNewArray;
    m_Capacity = Capacity;
}

template <typename T>
void Array<T>::ReleaseStorage()
{
    ::operator delete[](static_cast<void*>(m_Array));
    m_Array = nullptr;
    m_Capacity = 0;
}

template <typename T>
T& Array<T>::Dump()
{
    alignas(T) static unsigned char s_Dump[sizeof(T)];
    memset(s_Dump, 0, sizeof(s_Dump));
    return *reinterpret_cast<T*>(s_Dump);
}
