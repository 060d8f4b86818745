// list -- a doubly linked list.
//
// Allocates one node per element, on insertion, from m_Allocator when set, else from the engine's
// new; nodes are released with the engine's delete. An empty list is all zero, so global lists
// need no start-up code. Iterators hold one node pointer; a null node is the end. To pop while
// walking, take the successor first.
#pragma once

#include "engineassert.h"
#include "memorymanager.h"

#include <cstring>
#include <new>

template <typename T>
class List
{
public:
    struct SNode
    {
        T      m_Value;   // the element, stored inline
        SNode* m_Next;    // towards the tail, null at the tail
        SNode* m_Prev;    // towards the head, null at the head
    };

    // Named _Iterator, as its check's report names it.
    class _Iterator
    {
    public:
        _Iterator() : m_Node(nullptr) {}
        explicit _Iterator(SNode* pNode) : m_Node(pNode) {}

        T&         operator*() const;                 // the element; reports the end iterator
        T*         operator->() const { return &**this; }
        _Iterator& operator++();                      // the next node; the end stays at the end
        bool       operator==(const _Iterator& Other) const { return m_Node == Other.m_Node; }
        bool       operator!=(const _Iterator& Other) const { return m_Node != Other.m_Node; }
        explicit   operator bool() const { return m_Node != nullptr; }   // false at the end

        SNode* m_Node;   // the node, null at the end
    };
    typedef _Iterator Iterator;

    constexpr List() : m_Head(nullptr), m_Tail(nullptr), m_Size(0), m_Allocator(nullptr) {}
    List(const List& Other);              // copies every element in order; never the allocator
    List& operator=(const List& Other);   // replaces the elements with copies of Other's
    ~List() { Clear(); }

    unsigned Size() const { return m_Size; }             // number of elements
    Iterator Begin() const { return Iterator(m_Head); }  // the head, or the end when empty
    Iterator End() const { return Iterator(); }          // the end iterator
    void     PushBack(const T& Value);                   // appends a copy at the tail
    void     Pop(SNode* PopNode);                        // unlinks and destroys a node
    void     Pop(const Iterator& ToPop);                 // unlinks and destroys the iterator's node
    void     PopFront();                                 // destroys the head, if any
    void     PopBack();                                  // destroys the tail, if any
    void     Clear();                                    // destroys every element

    SNode*         m_Head;        // first node, null when empty
    SNode*         m_Tail;        // last node, null when empty
    unsigned       m_Size;        // number of nodes
    MemoryManager* m_Allocator;   // where nodes come from; null: the engine's new

private:
    void ReleaseNode(SNode* pNode);
};

template <typename T>
T& List<T>::_Iterator::operator*() const
{
    ASSERT(m_Node);
    if (!m_Node)
    {
        alignas(T) static unsigned char s_Dump[sizeof(T)];
        memset(s_Dump, 0, sizeof(s_Dump));
        return *reinterpret_cast<T*>(s_Dump);
    }
    return m_Node->m_Value;
}

template <typename T>
typename List<T>::_Iterator& List<T>::_Iterator::operator++()
{
    if (m_Node)
        m_Node = m_Node->m_Next;
    return *this;
}

template <typename T>
List<T>::List(const List& Other) : m_Head(nullptr), m_Tail(nullptr), m_Size(0), m_Allocator(nullptr)
{
    for (SNode* pNode = Other.m_Head; pNode; pNode = pNode->m_Next)
        PushBack(pNode->m_Value);
}

template <typename T>
List<T>& List<T>::operator=(const List& Other)
{
    if (this == &Other)
        return *this;
    Clear();
    for (SNode* pNode = Other.m_Head; pNode; pNode = pNode->m_Next)
        PushBack(pNode->m_Value);
    return *this;
}

template <typename T>
void List<T>::PushBack(const T& Value)
{
    void* pStorage = m_Allocator ? m_Allocator->Allocate(sizeof(SNode)) : ::operator new(sizeof(SNode), std::nothrow);
    if (!pStorage)
        return;
    SNode* pNode = static_cast<SNode*>(pStorage);
    new (&pNode->m_Value) T(Value);
    pNode->m_Next = nullptr;
    pNode->m_Prev = m_Tail;
    if (m_Tail)
        m_Tail->m_Next = pNode;
    m_Tail = pNode;
    if (!m_Head)
        m_Head = pNode;
    ++m_Size;
}

template <typename T>
void List<T>::Pop(SNode* PopNode)
{
    ASSERT(PopNode);
    if (!PopNode)
        return;
    if (PopNode == m_Head)
    {
        m_Head = PopNode->m_Next;
        if (m_Head)
            m_Head->m_Prev = nullptr;
        else
            m_Tail = nullptr;
        ReleaseNode(PopNode);
        --m_Size;
    }
    else if (PopNode == m_Tail)
    {
        PopBack();
    }
    else
    {
        PopNode->m_Prev->m_Next = PopNode->m_Next;
        PopNode->m_Next->m_Prev = PopNode->m_Prev;
        ReleaseNode(PopNode);
        --m_Size;
    }
}

template <typename T>
void List<T>::Pop(const Iterator& ToPop)
{
    ASSERT(ToPop);
    if (!ToPop)
        return;
    Pop(ToPop.m_Node);
}

template <typename T>
void List<T>::PopFront()
{
    if (m_Head)
        Pop(m_Head);
}

template <typename T>
void List<T>::PopBack()
{
    if (!m_Tail)
        return;
    SNode* pOldTail = m_Tail;
    m_Tail = pOldTail->m_Prev;
    if (m_Tail)
        m_Tail->m_Next = nullptr;
    else
        m_Head = nullptr;
    ReleaseNode(pOldTail);
    --m_Size;
}

template <typename T>
void List<T>::Clear()
{
    SNode* pNode = m_Head;
    while (pNode)
    {
        SNode* pNext = pNode->m_Next;
        ReleaseNode(pNode);
        pNode = pNext;
    }
    m_Head = nullptr;
    m_Tail = nullptr;
    m_Size = 0;
}

template <typename T>
void List<T>::ReleaseNode(SNode* pNode)
{
    pNode->m_Value.~T();
    ::operator delete(static_cast<void*>(pNode));
}
