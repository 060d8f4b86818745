// map -- an ordered map with unique keys, kept as a red-black tree.
//
// Allocates one node per key, on insertion, from m_Allocator when set, else from the engine's
// new; nodes are released with the engine's delete. An empty map is all zero, so global maps
// need no start-up code. Keys are ordered with the key type's < and matched with its ==;
// iteration visits them in ascending order. Iterators hold one node pointer; a null node is the
// end iterator and also stands for a key that was not found.
//
// The tree keeps the red-black rules: the root is black, a red node has no red child, and every
// path from a node down to a missing child passes the same number of black nodes, so no path is
// more than twice as long as another.
//
// Insertion attaches a red node X and repairs upward while X's parent P is red, with G the
// grandparent and U the uncle. U red: P and U turn black, G red, and the repair continues from G.
// U black and X an inner grandchild (the right child of a left P, or the mirror image): rotate at
// P, which makes the old P the outer grandchild. U black and X outer: recolour and rotate at G:
/*
 *            G(b)                P(b)
 *           /    \              /    \
 *         P(r)   U(b)   =>    X(r)   G(r)
 *         /                            \
 *       X(r)                           U(b)
 */
// Removal physically unlinks a node with at most one child: a node with two children first
// takes the key and value of its in-order predecessor (the rightmost node of its left subtree),
// which is unlinked instead. The in-order successor is therefore never moved, so an iterator
// that Remove advanced stays valid. Unlinking a black node leaves its side one black short; the
// repair walks up recolouring and rotating until a red node or the root absorbs it.
#pragma once

#include "engineassert.h"
#include "memorymanager.h"

#include <cstring>
#include <new>

// One node of Map and Multimap.
template <typename K, typename V>
struct SMapNode
{
    unsigned  m_Color;    // 0 red, 1 black
    K         m_Key;      // the key
    V         m_Value;    // the value, stored inline
    SMapNode* m_Parent;   // null at the root
    SMapNode* m_Left;     // smaller keys
    SMapNode* m_Right;    // larger (Multimap: larger or equal) keys
};

// The tree operations Map and Multimap share.
template <typename TNode>
struct RedBlackTree
{
    static const unsigned kRed = 0;
    static const unsigned kBlack = 1;

    static bool IsRed(const TNode* pNode) { return pNode && pNode->m_Color == kRed; }

    static TNode* Leftmost(TNode* pNode)
    {
        while (pNode && pNode->m_Left)
            pNode = pNode->m_Left;
        return pNode;
    }

    // The in-order successor, or null after the last node.
    static TNode* Successor(TNode* pNode)
    {
        if (pNode->m_Right)
            return Leftmost(pNode->m_Right);
        TNode* pParent = pNode->m_Parent;
        while (pParent && pNode == pParent->m_Right)
        {
            pNode = pParent;
            pParent = pParent->m_Parent;
        }
        return pParent;
    }

    // Puts pChild where pNode hangs under its parent (or at the root).
    static void Replace(TNode*& Root, TNode* pNode, TNode* pChild)
    {
        if (!pNode->m_Parent)
            Root = pChild;
        else if (pNode == pNode->m_Parent->m_Left)
            pNode->m_Parent->m_Left = pChild;
        else
            pNode->m_Parent->m_Right = pChild;
        if (pChild)
            pChild->m_Parent = pNode->m_Parent;
    }

    static void RotateLeft(TNode*& Root, TNode* pNode)
    {
        TNode* pPivot = pNode->m_Right;
        pNode->m_Right = pPivot->m_Left;
        if (pPivot->m_Left)
            pPivot->m_Left->m_Parent = pNode;
        Replace(Root, pNode, pPivot);
        pPivot->m_Left = pNode;
        pNode->m_Parent = pPivot;
    }

    static void RotateRight(TNode*& Root, TNode* pNode)
    {
        TNode* pPivot = pNode->m_Left;
        pNode->m_Left = pPivot->m_Right;
        if (pPivot->m_Right)
            pPivot->m_Right->m_Parent = pNode;
        Replace(Root, pNode, pPivot);
        pPivot->m_Right = pNode;
        pNode->m_Parent = pPivot;
    }

    // Restores the rules after the red node X was attached.
    static void RepairInsertion(TNode*& Root, TNode* X)
    {
        while (X->m_Parent && X->m_Parent->m_Color == kRed)
        {
            TNode* P = X->m_Parent;
            TNode* G = P->m_Parent;
            if (!G)
                break;
            TNode* U = P == G->m_Left ? G->m_Right : G->m_Left;
            if (IsRed(U))
            {
                P->m_Color = kBlack;
                U->m_Color = kBlack;
                G->m_Color = kRed;
                X = G;
                continue;
            }
            if (X == P->m_Right && P == G->m_Left)
            {
                RotateLeft(Root, P);
                X = P;
            }
            else if (X == P->m_Left && P == G->m_Right)
            {
                RotateRight(Root, P);
                X = P;
            }
            P = X->m_Parent;
            G = P->m_Parent;
            P->m_Color = kBlack;
            G->m_Color = kRed;
            if (X == P->m_Left && P == G->m_Left)
                RotateRight(Root, G);
            else
                RotateLeft(Root, G);
        }
        if (!X->m_Parent)
            X->m_Color = kBlack;
        Root->m_Color = kBlack;
    }

    // Restores the rules after a black node was unlinked; X (possibly null) took its place under XParent.
    static void RepairRemoval(TNode*& Root, TNode* X, TNode* XParent)
    {
        while (X != Root && !IsRed(X) && XParent)
        {
            if (X == XParent->m_Left)
            {
                TNode* S = XParent->m_Right;
                if (IsRed(S))
                {
                    S->m_Color = kBlack;
                    XParent->m_Color = kRed;
                    RotateLeft(Root, XParent);
                    S = XParent->m_Right;
                }
                if (!S)
                    break;
                if (!IsRed(S->m_Left) && !IsRed(S->m_Right))
                {
                    S->m_Color = kRed;
                    X = XParent;
                    XParent = X->m_Parent;
                    continue;
                }
                if (!IsRed(S->m_Right))
                {
                    S->m_Left->m_Color = kBlack;
                    S->m_Color = kRed;
                    RotateRight(Root, S);
                    S = XParent->m_Right;
                }
                S->m_Color = XParent->m_Color;
                XParent->m_Color = kBlack;
                S->m_Right->m_Color = kBlack;
                RotateLeft(Root, XParent);
                X = Root;
            }
            else
            {
                TNode* S = XParent->m_Left;
                if (IsRed(S))
                {
                    S->m_Color = kBlack;
                    XParent->m_Color = kRed;
                    RotateRight(Root, XParent);
                    S = XParent->m_Left;
                }
                if (!S)
                    break;
                if (!IsRed(S->m_Left) && !IsRed(S->m_Right))
                {
                    S->m_Color = kRed;
                    X = XParent;
                    XParent = X->m_Parent;
                    continue;
                }
                if (!IsRed(S->m_Left))
                {
                    S->m_Right->m_Color = kBlack;
                    S->m_Color = kRed;
                    RotateLeft(Root, S);
                    S = XParent->m_Left;
                }
                S->m_Color = XParent->m_Color;
                XParent->m_Color = kBlack;
                S->m_Left->m_Color = kBlack;
                RotateRight(Root, XParent);
                X = Root;
            }
        }
        if (X)
            X->m_Color = kBlack;
    }

    // Unlinks ToRemove's pair from the tree and returns the node to release: ToRemove itself, or,
    // when it has two children, its predecessor after handing its pair to ToRemove.
    static TNode* Unlink(TNode*& Root, TNode* ToRemove)
    {
        TNode* pUnlinked = ToRemove;
        if (ToRemove->m_Left && ToRemove->m_Right)
        {
            pUnlinked = ToRemove->m_Left;
            while (pUnlinked->m_Right)
                pUnlinked = pUnlinked->m_Right;
            ToRemove->m_Key = pUnlinked->m_Key;
            ToRemove->m_Value = pUnlinked->m_Value;
        }
        TNode* pChild = pUnlinked->m_Left ? pUnlinked->m_Left : pUnlinked->m_Right;
        TNode* pParent = pUnlinked->m_Parent;
        Replace(Root, pUnlinked, pChild);
        if (pUnlinked->m_Color == kBlack)
            RepairRemoval(Root, pChild, pParent);
        return pUnlinked;
    }

    // A node from pAllocator, or from the engine's new; null when memory ran out.
    template <typename K, typename V>
    static TNode* CreateNode(MemoryManager* pAllocator, const K& Key, const V& Value, unsigned Color, TNode* pParent)
    {
        void* pStorage = pAllocator ? pAllocator->Allocate(sizeof(TNode)) : ::operator new(sizeof(TNode), std::nothrow);
        if (!pStorage)
            return nullptr;
        return new (pStorage) TNode{Color, Key, Value, pParent, nullptr, nullptr};
    }

    static void ReleaseNode(TNode* pNode)
    {
        pNode->~TNode();
        ::operator delete(static_cast<void*>(pNode));
    }

    // Releases a subtree, children before parents.
    static void ReleaseAll(TNode* pNode)
    {
        while (pNode)
        {
            ReleaseAll(pNode->m_Left);
            TNode* pRight = pNode->m_Right;
            ReleaseNode(pNode);
            pNode = pRight;
        }
    }

    // A zeroed object that failed accesses refer to.
    template <typename T>
    static T& Dump()
    {
        alignas(T) static unsigned char s_Dump[sizeof(T)];
        memset(s_Dump, 0, sizeof(s_Dump));
        return *reinterpret_cast<T*>(s_Dump);
    }
};

template <typename K, typename V>
class Map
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
        _Iterator& operator++();          // the next larger key; reports the end iterator, which stays at the end
        bool       operator==(const _Iterator& Other) const { return m_Node == Other.m_Node; }
        bool       operator!=(const _Iterator& Other) const { return m_Node != Other.m_Node; }
        explicit   operator bool() const { return m_Node != nullptr; }   // false at the end

        SNode* m_Node;   // the node, null at the end
    };
    typedef _Iterator Iterator;

    constexpr Map() : m_Root(nullptr), m_Size(0), m_Allocator(nullptr) {}
    Map(const Map& Other);              // inserts a copy of every pair; never the allocator
    Map& operator=(const Map& Other);   // clears, then inserts every pair of Other; keeps its allocator
    ~Map() { Clear(); }

    unsigned  Size() const { return m_Size; }                             // number of pairs
    _Iterator Begin() const { return _Iterator(Tree::Leftmost(m_Root)); } // the smallest key, or the end
    _Iterator End() const { return _Iterator(); }                         // the end iterator
    _Iterator Find(const K& Key) const;                                   // the pair with Key, or the end
    _Iterator Insert(const K& Key, const V& Value);                       // adds a pair, or assigns Value to Key's pair
    V&        operator[](const K& Key);                                   // Key's value, inserted default-constructed if absent
    void      Remove(_Iterator& Iter);                                    // removes Iter's pair and advances Iter past it
    void      Clear();                                                    // removes every pair

    SNode*         m_Root;        // null when empty
    unsigned       m_Size;        // number of pairs
    MemoryManager* m_Allocator;   // where nodes come from; null: the engine's new
};

template <typename K, typename V>
V& Map<K, V>::_Iterator::operator*() const
{
    ASSERT(m_Node);
    if (!m_Node)
        return Tree::template Dump<V>();
    return m_Node->m_Value;
}

template <typename K, typename V>
const K& Map<K, V>::_Iterator::GetKey() const
{
    ASSERT(m_Node);
    if (!m_Node)
        return Tree::template Dump<K>();
    return m_Node->m_Key;
}

template <typename K, typename V>
V& Map<K, V>::_Iterator::GetValue() const
{
    ASSERT(m_Node);
    if (!m_Node)
        return Tree::template Dump<V>();
    return m_Node->m_Value;
}

template <typename K, typename V>
typename Map<K, V>::_Iterator& Map<K, V>::_Iterator::operator++()
{
    ASSERT(m_Node);
    if (m_Node)
        m_Node = Tree::Successor(m_Node);
    return *this;
}

template <typename K, typename V>
Map<K, V>::Map(const Map& Other) : m_Root(nullptr), m_Size(0), m_Allocator(nullptr)
{
    for (SNode* pNode = Tree::Leftmost(Other.m_Root); pNode; pNode = Tree::Successor(pNode))
        Insert(pNode->m_Key, pNode->m_Value);
}

template <typename K, typename V>
Map<K, V>& Map<K, V>::operator=(const Map& Other)
{
    if (this == &Other)
        return *this;
    Clear();
    for (SNode* pNode = Tree::Leftmost(Other.m_Root); pNode; pNode = Tree::Successor(pNode))
        Insert(pNode->m_Key, pNode->m_Value);
    return *this;
}

template <typename K, typename V>
typename Map<K, V>::_Iterator Map<K, V>::Find(const K& Key) const
{
    SNode* pNode = m_Root;
    while (pNode)
    {
        if (Key == pNode->m_Key)
            return _Iterator(pNode);
        pNode = Key < pNode->m_Key ? pNode->m_Left : pNode->m_Right;
    }
    return _Iterator();
}

template <typename K, typename V>
typename Map<K, V>::_Iterator Map<K, V>::Insert(const K& Key, const V& Value)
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
        if (Key == pParent->m_Key)
        {
            pParent->m_Value = Value;
            return _Iterator(pParent);
        }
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
V& Map<K, V>::operator[](const K& Key)
{
    _Iterator Found = Find(Key);
    if (!Found.m_Node)
        Found = Insert(Key, V());
    if (!Found.m_Node)
        return Tree::template Dump<V>();
    return Found.m_Node->m_Value;
}

template <typename K, typename V>
void Map<K, V>::Remove(_Iterator& Iter)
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
void Map<K, V>::Clear()
{
    Tree::ReleaseAll(m_Root);
    m_Root = nullptr;
    m_Size = 0;
}
