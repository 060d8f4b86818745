// map -- an ordered map with unique keys, kept as a red-black tree (see tree.h).
//
// Allocates one node per key, on insertion, from m_Allocator when set, else from the engine's
// new; nodes are released with the engine's delete. An empty map is all zero, so global maps
// need no start-up code. Keys are ordered with the key type's < and matched with its ==;
// iteration visits them in ascending order. Iterators hold one node pointer; a null node is the
// end iterator and also stands for a key that was not found.
#pragma once

#include "engineassert.h"
#include "tree.h"

template <typename K, typename V>
class Map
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

    constexpr Map() : m_Root(nullptr), m_Size(0), m_Allocator(nullptr) {}
    Map(const Map& Other) : Map() { Tree::Assign(*this, Other); }   // inserts a copy of every pair; never the allocator
    Map& operator=(const Map& Other) { return Tree::Assign(*this, Other); }   // clears, then inserts every pair of Other; keeps its allocator
    ~Map() { Clear(); }

    unsigned Size() const { return m_Size; }                            // number of pairs
    Iterator Begin() const { return Iterator(Tree::Leftmost(m_Root)); } // the smallest key, or the end
    Iterator End() const { return Iterator(); }                         // the end iterator
    Iterator Find(const K& Key) const;                                  // the pair with Key, or the end
    Iterator Insert(const K& Key, const V& Value);                      // adds a pair, or assigns Value to Key's pair
    V&       operator[](const K& Key);                                  // Key's value, inserted default-constructed if absent
    void     Remove(Iterator& Iter);                                    // removes Iter's pair and advances Iter past it
    void     Clear() { Tree::Clear(*this); }                            // removes every pair

    SNode*         m_Root;        // null when empty
    unsigned       m_Size;        // number of pairs
    MemoryManager* m_Allocator;   // where nodes come from; null: the engine's new
};

template <typename K, typename V>
typename Map<K, V>::Iterator Map<K, V>::Find(const K& Key) const
{
    SNode* pNode = m_Root;
    while (pNode)
    {
        if (Key == pNode->m_Key)
            return Iterator(pNode);
        pNode = Key < pNode->m_Key ? pNode->m_Left : pNode->m_Right;
    }
    return Iterator();
}

template <typename K, typename V>
typename Map<K, V>::Iterator Map<K, V>::Insert(const K& Key, const V& Value)
{
    return Iterator(Tree::Insert(*this, Key, Value, true));
}

template <typename K, typename V>
V& Map<K, V>::operator[](const K& Key)
{
    Iterator Found = Find(Key);
    if (!Found.m_Node)
        Found = Insert(Key, V());
    if (!Found.m_Node)
        return Tree::template Dump<V>();
    return Found.m_Node->m_Value;
}

template <typename K, typename V>
void Map<K, V>::Remove(Iterator& Iter)
{
    SNode* ToRemove = Iter.m_Node;
    ASSERT(ToRemove);
    Iter.m_Node = Tree::RemoveFrom(*this, ToRemove);
}
