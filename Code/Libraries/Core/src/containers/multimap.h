// multimap -- an ordered map that keeps every inserted pair, equal keys included.
//
// Same nodes, tree, iterator and allocation as Map (see tree.h and map.h). An equal key always
// goes to the right when inserting, so pairs with equal keys are visited in the order in which
// they were inserted. Removal hands a predecessor's pair to the removed node, which keeps that
// order too.
#pragma once

#include "engineassert.h"
#include "tree.h"

template <typename K, typename V>
class Multimap
{
public:
    typedef SMapNode<K, V> SNode;
    typedef RedBlackTree<SNode> Tree;

    // Each check is made here, so that its report names this container's iterator and header.
    class _Iterator : public TreeCursor<SNode>
    {
    public:
        using TreeCursor<SNode>::m_Node;

        _Iterator() {}
        explicit _Iterator(SNode* pNode) : TreeCursor<SNode>(pNode) {}

        V&         operator*() const { ASSERT(m_Node); return this->Value(); }      // the value; reports the end iterator
        const K&   GetKey() const { ASSERT(m_Node); return this->Key(); }           // the key; reports the end iterator
        V&         GetValue() const { ASSERT(m_Node); return this->Value(); }       // the value; reports the end iterator
        _Iterator& operator++() { ASSERT(m_Node); this->Advance(); return *this; }  // the next pair; the end stays at the end
    };
    typedef _Iterator Iterator;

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
    void     Clear() { Tree::Clear(*this); }                            // removes every pair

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
    return Iterator(Tree::Insert(*this, Key, Value, false));
}

template <typename K, typename V>
void Multimap<K, V>::Remove(Iterator& Iter)
{
    SNode* ToRemove = Iter.m_Node;
    ASSERT(ToRemove);
    Iter.m_Node = Tree::RemoveFrom(*this, ToRemove);
}
