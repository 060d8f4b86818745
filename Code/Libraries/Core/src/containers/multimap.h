// multimap -- an ordered map that keeps every inserted pair, equal keys included.
//
// Same nodes, tree and allocation as Map (see map.h). An equal key always goes to the right when
// inserting, so pairs with equal keys are visited in the order in which they were inserted.
// Removal hands a predecessor's pair to the removed node, which keeps that order too.
#pragma once

#include "map.h"

template <typename K, typename V>
class Multimap
{
public:
    typedef SMapNode<K, V> SNode;
    typedef RedBlackTree<SNode> Tree;

    class _Iterator
    {
    public:
        _Iterator() : m_Node(nullptr) {}
        explicit _Iterator(SNode* pNode) : m_Node(pNode) {}

        V&         operator*() const;     // the value; reports the end iterator
        const K&   GetKey() const;        // the key; reports the end iterator
        V&         GetValue() const;      // the value; reports the end iterator
        _Iterator& operator++();          // the next pair in key order; reports the end iterator, which stays at the end
        bool       operator==(const _Iterator& Other) const { return m_Node == Other.m_Node; }
        bool       operator!=(const _Iterator& Other) const { return m_Node != Other.m_Node; }
        explicit   operator bool() const { return m_Node != nullptr; }   // false at the end

        SNode* m_Node;   // the node, null at the end
    };
    typedef _Iterator Iterator;

    constexpr Multimap() : m_Root(nullptr), m_Size(0), m_Allocator(nullptr) {}
    Multimap(const Multimap& Other);              // inserts a copy of every pair in order; never the allocator
    Multimap& operator=(const Multimap& Other);   // clears, then inserts every pair of Other in order; keeps its allocator
    ~Multimap() { Clear(); }

    unsigned  Size() const { return m_Size; }                             // number of pairs
    _Iterator Begin() const { return _Iterator(Tree::Leftmost(m_Root)); } // the first pair, or the end
    _Iterator End() const { return _Iterator(); }                         // the end iterator
    _Iterator Find(const K& Key) const;                                   // the first pair with Key, or the end
    _Iterator Insert(const K& Key, const V& Value);                       // adds a pair after every pair with an equal key
    void      Remove(_Iterator& Iter);                                    // removes Iter's pair and advances Iter past it
    void      Clear();                                                    // removes every pair

    SNode*         m_Root;        // null when empty
    unsigned       m_Size;        // number of pairs
    MemoryManager* m_Allocator;   // where nodes come from; null: the engine's new
};

template <typename K, typename V>
V& Multimap<K, V>::_Iterator::operator*() const
{
    ASSERT(m_Node);
    if (!m_Node)
        return Tree::template Dump<V>();
    return m_Node->m_Value;
}

template <typename K, typename V>
const K& Multimap<K, V>::_Iterator::GetKey() const
{
    ASSERT(m_Node);
    if (!m_Node)
        return Tree::template Dump<K>();
    return m_Node->m_Key;
}

template <typename K, typename V>
V& Multimap<K, V>::_Iterator::GetValue() const
{
    ASSERT(m_Node);
    if (!m_Node)
        return Tree::template Dump<V>();
    return m_Node->m_Value;
}

template <typename K, typename V>
typename Multimap<K, V>::_Iterator& Multimap<K, V>::_Iterator::operator++()
{
    ASSERT(m_Node);
    if (m_Node)
        m_Node = Tree::Successor(m_Node);
    return *this;
}

template <typename K, typename V>
Multimap<K, V>::Multimap(const Multimap& Other) : m_Root(nullptr), m_Size(0), m_Allocator(nullptr)
{
    for (SNode* pNode = Tree::Leftmost(Other.m_Root); pNode; pNode = Tree::Successor(pNode))
        Insert(pNode->m_Key, pNode->m_Value);
}

template <typename K, typename V>
Multimap<K, V>& Multimap<K, V>::operator=(const Multimap& Other)
{
    if (this == &Other)
        return *this;
    Clear();
    for (SNode* pNode = Tree::Leftmost(Other.m_Root); pNode; pNode = Tree::Successor(pNode))
        Insert(pNode->m_Key, pNode->m_Value);
    return *this;
}

template <typename K, typename V>
typename Multimap<K, V>::_Iterator Multimap<K, V>::Find(const K& Key) const
{
    // Equal keys lie to the right of each other, so keep looking left for an earlier one.
    SNode* pFound = nullptr;
    SNode* pNode = m_Root;
    while (pNode)
    {
        if (Key == pNode->m_Key)
        {
            pFound = pNode;
            pNode = pNode->m_Left;
        }
        else
        {
            pNode = Key < pNode->m_Key ? pNode->m_Left : pNode->m_Right;
        }
    }
    return _Iterator(pFound);
}

template <typename K, typename V>
typename Multimap<K, V>::_Iterator Multimap<K, V>::Insert(const K& Key, const V& Value)
{
    if (!m_Root)
    {
        m_Root = Tree::CreateNode(m_Allocator, Key, Value, Tree::kBlack, nullptr);
        if (!m_Root)
            return _Iterator();
        m_Size = 1;
        return _Iterator(m_Root);
    }

    SNode* pParent = m_Root;
    for (;;)
    {
        SNode*& Child = Key < pParent->m_Key ? pParent->m_Left : pParent->m_Right;
        if (!Child)
        {
            SNode* pNode = Tree::CreateNode(m_Allocator, Key, Value, Tree::kRed, pParent);
            if (!pNode)
                return _Iterator();
            Child = pNode;
            ++m_Size;
            Tree::RepairInsertion(m_Root, pNode);
            return _Iterator(pNode);
        }
        pParent = Child;
    }
}

template <typename K, typename V>
void Multimap<K, V>::Remove(_Iterator& Iter)
{
    SNode* ToRemove = Iter.m_Node;
    if (ToRemove)
        Iter.m_Node = Tree::Successor(ToRemove);
    ASSERT(ToRemove);
    if (!ToRemove)
        return;
    Tree::ReleaseNode(Tree::Unlink(m_Root, ToRemove));
    --m_Size;
}

template <typename K, typename V>
void Multimap<K, V>::Clear()
{
    Tree::ReleaseAll(m_Root);
    m_Root = nullptr;
    m_Size = 0;
}
