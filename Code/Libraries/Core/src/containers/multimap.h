// multimap -- an ordered map that keeps every inserted pair, equal keys included.
//
// Same nodes, tree, iterator and allocation as Map (see tree.h and map.h). An equal key always
// goes to the right when inserting, so pairs with equal keys are visited in the order in which
// they were inserted. Removal hands a predecessor's pair to the removed node, which keeps that
// order too.
#pragma once

#include "tree.h"

template <typename K, typename V>
class Multimap
{
public:
    typedef SMapNode<K, V> SNode;
    typedef RedBlackTree<SNode> Tree;
    typedef TreeIterator<Multimap> Iterator;

    constexpr Multimap() : m_Root(nullptr), m_Size(0), m_Allocator(nullptr) {}
    Multimap(const Multimap& Other) : Multimap() { Tree::Assign(*this, Other); }   // inserts a copy of every pair in order; never the allocator
    Multimap& operator=(const Multimap& Other) { return Tree::Assign(*this, Other); }   // clears, then inserts every pair of Other in order; keeps its allocator
    ~Multimap() { Clear(); }

    unsigned Size() const { return m_Size; }                            // number of pairs
    Iterator Begin() const { return Iterator(Tree::Leftmost(m_Root)); } // the first pair, or the end
    Iterator End() const { return Iterator(); }                         // the end iterator
    Iterator Find(const K& Key) const;                                  // the first pair with Key, or the end
    Iterator Insert(const K& Key, const V& Value);                      // adds a pair after every pair with an equal key
    void     Remove(Iterator& Iter);                                    // removes Iter's pair and advances Iter past it
    void     Clear();                                                   // removes every pair

    SNode*         m_Root;        // null when empty
    unsigned       m_Size;        // number of pairs
    MemoryManager* m_Allocator;   // where nodes come from; null: the engine's new
};

template <typename K, typename V>
typename Multimap<K, V>::Iterator Multimap<K, V>::Find(const K& Key) const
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
    return Iterator(pFound);
}

template <typename K, typename V>
typename Multimap<K, V>::Iterator Multimap<K, V>::Insert(const K& Key, const V& Value)
{
    SNode* pParent = nullptr;
    SNode** ppSlot = &m_Root;
    while (*ppSlot)
    {
        pParent = *ppSlot;
        ppSlot = Key < pParent->m_Key ? &pParent->m_Left : &pParent->m_Right;
    }
    SNode* pNode = Tree::Attach(m_Root, *ppSlot, pParent, m_Allocator, Key, Value);
    if (pNode)
        ++m_Size;
    return Iterator(pNode);
}

template <typename K, typename V>
void Multimap<K, V>::Remove(Iterator& Iter)
{
    SNode* ToRemove = Iter.m_Node;
    ASSERT(ToRemove);
    if (!ToRemove)
        return;
    Iter.m_Node = Tree::Remove(m_Root, ToRemove);
    --m_Size;
}

template <typename K, typename V>
void Multimap<K, V>::Clear()
{
    Tree::ReleaseAll(m_Root);
    m_Root = nullptr;
    m_Size = 0;
}
