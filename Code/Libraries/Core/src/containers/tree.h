// tree -- the red-black tree beneath Map and Multimap: its node, its repairs, insertion, removal,
// the iterators' walk and one copy routine.
//
// Allocates one node per pair through CreateNode, from the container's allocator when set, else
// from the engine's new; nodes are released with the engine's delete. The tree itself holds no
// state: a container keeps its root pointer and hands it to these operations.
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
//
// Each repair is written once for a node on the left; the mirror image swaps the two child
// links, which the operations take as pointers to members (Near: X's side, Far: the other).
#pragma once

#include "memorymanager.h"

#include <cstring>
#include <new>

// One node of Map and Multimap.
template <typename K, typename V>
struct SMapNode
{
    typedef K TKey;     // the key type, for the shared iterator
    typedef V TValue;   // the value type, for the shared iterator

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
    typedef TNode* TNode::*TLink;   // one of the two child links, m_Left or m_Right

    static const unsigned kRed = 0;
    static const unsigned kBlack = 1;

    // null counts as black
    static bool   IsRed(const TNode* pNode) { return pNode && pNode->m_Color == kRed; }
    // the smallest node below pNode, or null
    static TNode* Leftmost(TNode* pNode);
    // the in-order successor, or null after the last node
    static TNode* Successor(TNode* pNode);
    // hangs pChild where pNode hung
    static void   Replace(TNode*& Root, TNode* pNode, TNode* pChild);
    // lifts pNode's Far child; pNode becomes its Near child
    static void   Rotate(TNode*& Root, TNode* pNode, TLink Near, TLink Far);
    // restores the rules after the red node X was attached
    static void   RepairInsertion(TNode*& Root, TNode* X);
    // restores the rules after a black node left from above X
    static void   RepairRemoval(TNode*& Root, TNode* X, TNode* XParent);
    // unlinks ToRemove's pair; returns the node to release
    static TNode* Unlink(TNode*& Root, TNode* ToRemove);
    // unlinks and releases ToRemove's pair; returns its successor
    static TNode* Remove(TNode*& Root, TNode* ToRemove);
    // destroys a node and gives back its memory
    static void   ReleaseNode(TNode* pNode);
    // releases a subtree, children before parents
    static void   ReleaseAll(TNode* pNode);

    // A new node at the empty Slot below pParent; null when memory ran out.
    template <typename K, typename V>
    static TNode* Attach(TNode*& Root, TNode*& Slot, TNode* pParent, MemoryManager* pAllocator, const K& Key, const V& Value);

    // What Map and Multimap do to themselves, on their m_Root, m_Size and m_Allocator.
    // Walks down by key and attaches a new pair; with Unique, an equal key's value is assigned
    // instead and no node is made, else an equal key goes right, after the pairs already there.
    template <typename TContainer, typename K, typename V>
    static TNode* Insert(TContainer& Target, const K& Key, const V& Value, bool Unique);
    // removes a pair (null: none); returns its successor
    template <typename TContainer>
    static TNode* RemoveFrom(TContainer& Target, TNode* ToRemove);
    template <typename TContainer>
    static void   Clear(TContainer& Target);                                  // releases every pair
    // Target clears, then inserts Source's pairs in order
    template <typename TContainer>
    static TContainer& Assign(TContainer& Target, const TContainer& Source);
    template <typename T>
    static T& Dump();   // a zeroed object that failed accesses refer to
};

// The walk shared by the iterators of Map and Multimap, without checks: each container's own
// iterator checks its node first, so that a report names that container's iterator and header.
// It holds one node pointer; a null node is the end iterator and also stands for a key that was
// not found.
template <typename TNode>
class TreeCursor
{
public:
    typedef typename TNode::TKey   TKey;
    typedef typename TNode::TValue TValue;
    typedef RedBlackTree<TNode>    Tree;

    TreeCursor() : m_Node(nullptr) {}
    explicit TreeCursor(TNode* pNode) : m_Node(pNode) {}

    bool     operator==(const TreeCursor& Other) const { return m_Node == Other.m_Node; }
    bool     operator!=(const TreeCursor& Other) const { return m_Node != Other.m_Node; }
    explicit operator bool() const { return m_Node != nullptr; }   // false at the end

    TNode* m_Node;   // the node, null at the end

protected:
    TValue&     Value() const;   // the value; a zeroed dump at the end
    const TKey& Key() const;     // the key; a zeroed dump at the end
    void        Advance();       // the next pair in key order; the end stays at the end
};

template <typename TNode>
TNode* RedBlackTree<TNode>::Leftmost(TNode* pNode)
{
    while (pNode && pNode->m_Left)
        pNode = pNode->m_Left;
    return pNode;
}

template <typename TNode>
TNode* RedBlackTree<TNode>::Successor(TNode* pNode)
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

template <typename TNode>
void RedBlackTree<TNode>::Replace(TNode*& Root, TNode* pNode, TNode* pChild)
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

// With Near m_Left this is the left rotation: pNode's right child takes its place.
template <typename TNode>
void RedBlackTree<TNode>::Rotate(TNode*& Root, TNode* pNode, TLink Near, TLink Far)
{
    TNode* pPivot = pNode->*Far;
    pNode->*Far = pPivot->*Near;
    if (pPivot->*Near)
        (pPivot->*Near)->m_Parent = pNode;
    Replace(Root, pNode, pPivot);
    pPivot->*Near = pNode;
    pNode->m_Parent = pPivot;
}

// Near is P's side under G; the drawing above is the case with Near m_Left.
template <typename TNode>
void RedBlackTree<TNode>::RepairInsertion(TNode*& Root, TNode* X)
{
    while (X->m_Parent && X->m_Parent->m_Color == kRed)
    {
        TNode* P = X->m_Parent;
        TNode* G = P->m_Parent;
        if (!G)
            break;
        const TLink Near = P == G->m_Left ? &TNode::m_Left : &TNode::m_Right;
        const TLink Far = P == G->m_Left ? &TNode::m_Right : &TNode::m_Left;
        TNode* U = G->*Far;
        if (IsRed(U))
        {
            P->m_Color = kBlack;
            U->m_Color = kBlack;
            G->m_Color = kRed;
            X = G;
            continue;
        }
        if (X == P->*Far)
        {
            Rotate(Root, P, Near, Far);
            X = P;
            P = X->m_Parent;
        }
        P->m_Color = kBlack;
        G->m_Color = kRed;
        Rotate(Root, G, Far, Near);
    }
    if (!X->m_Parent)
        X->m_Color = kBlack;
    Root->m_Color = kBlack;
}

// X (possibly null) took the unlinked node's place under XParent; S is X's sibling.
template <typename TNode>
void RedBlackTree<TNode>::RepairRemoval(TNode*& Root, TNode* X, TNode* XParent)
{
    while (X != Root && !IsRed(X) && XParent)
    {
        const TLink Near = X == XParent->m_Left ? &TNode::m_Left : &TNode::m_Right;
        const TLink Far = X == XParent->m_Left ? &TNode::m_Right : &TNode::m_Left;
        TNode* S = XParent->*Far;
        if (IsRed(S))
        {
            S->m_Color = kBlack;
            XParent->m_Color = kRed;
            Rotate(Root, XParent, Near, Far);
            S = XParent->*Far;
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
        if (!IsRed(S->*Far))
        {
            (S->*Near)->m_Color = kBlack;
            S->m_Color = kRed;
            Rotate(Root, S, Far, Near);
            S = XParent->*Far;
        }
        S->m_Color = XParent->m_Color;
        XParent->m_Color = kBlack;
        (S->*Far)->m_Color = kBlack;
        Rotate(Root, XParent, Near, Far);
        X = Root;
    }
    if (X)
        X->m_Color = kBlack;
}

// The node to release is ToRemove itself, or, when it has two children, its predecessor after
// handing its pair to ToRemove.
template <typename TNode>
TNode* RedBlackTree<TNode>::Unlink(TNode*& Root, TNode* ToRemove)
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

// The successor is found before unlinking; unlinking never moves it (see the banner).
template <typename TNode>
TNode* RedBlackTree<TNode>::Remove(TNode*& Root, TNode* ToRemove)
{
    TNode* pSuccessor = Successor(ToRemove);
    ReleaseNode(Unlink(Root, ToRemove));
    return pSuccessor;
}

template <typename TNode>
void RedBlackTree<TNode>::ReleaseNode(TNode* pNode)
{
    pNode->~TNode();
    ::operator delete(static_cast<void*>(pNode));
}

template <typename TNode>
void RedBlackTree<TNode>::ReleaseAll(TNode* pNode)
{
    while (pNode)
    {
        ReleaseAll(pNode->m_Left);
        TNode* pRight = pNode->m_Right;
        ReleaseNode(pNode);
        pNode = pRight;
    }
}

// The node starts red, so the repair alone decides its colour: a new root turns black there.
template <typename TNode>
template <typename K, typename V>
TNode* RedBlackTree<TNode>::Attach(TNode*& Root, TNode*& Slot, TNode* pParent, MemoryManager* pAllocator, const K& Key, const V& Value)
{
    void* pStorage = pAllocator ? pAllocator->Allocate(sizeof(TNode)) : ::operator new(sizeof(TNode), std::nothrow);
    if (!pStorage)
        return nullptr;
    TNode* pNode = new (pStorage) TNode{kRed, Key, Value, pParent, nullptr, nullptr};
    Slot = pNode;
    RepairInsertion(Root, pNode);
    return pNode;
}

template <typename TNode>
template <typename TContainer, typename K, typename V>
TNode* RedBlackTree<TNode>::Insert(TContainer& Target, const K& Key, const V& Value, bool Unique)
{
    TNode* pParent = nullptr;
    TNode** ppSlot = &Target.m_Root;
    while (*ppSlot)
    {
        pParent = *ppSlot;
        if (Unique && Key == pParent->m_Key)
        {
            pParent->m_Value = Value;
            return pParent;
        }
        ppSlot = Key < pParent->m_Key ? &pParent->m_Left : &pParent->m_Right;
    }
    TNode* pNode = Attach(Target.m_Root, *ppSlot, pParent, Target.m_Allocator, Key, Value);
    if (pNode)
        ++Target.m_Size;
    return pNode;
}

template <typename TNode>
template <typename TContainer>
TNode* RedBlackTree<TNode>::RemoveFrom(TContainer& Target, TNode* ToRemove)
{
    if (!ToRemove)
        return nullptr;
    --Target.m_Size;
    return Remove(Target.m_Root, ToRemove);
}

template <typename TNode>
template <typename TContainer>
void RedBlackTree<TNode>::Clear(TContainer& Target)
{
    ReleaseAll(Target.m_Root);
    Target.m_Root = nullptr;
    Target.m_Size = 0;
}

// Both containers' copy constructor and assignment come here; the copy never takes Source's
// allocator, since that may be a region Source alone was meant to use.
template <typename TNode>
template <typename TContainer>
TContainer& RedBlackTree<TNode>::Assign(TContainer& Target, const TContainer& Source)
{
    if (&Target == &Source)
        return Target;
    Target.Clear();
    for (TNode* pNode = Leftmost(Source.m_Root); pNode; pNode = Successor(pNode))
        Target.Insert(pNode->m_Key, pNode->m_Value);
    return Target;
}

template <typename TNode>
template <typename T>
T& RedBlackTree<TNode>::Dump()
{
    alignas(T) static unsigned char s_Dump[sizeof(T)];
    memset(s_Dump, 0, sizeof(s_Dump));
    return *reinterpret_cast<T*>(s_Dump);
}

template <typename TNode>
typename TreeCursor<TNode>::TValue& TreeCursor<TNode>::Value() const
{
    if (!m_Node)
        return Tree::template Dump<TValue>();
    return m_Node->m_Value;
}

template <typename TNode>
const typename TreeCursor<TNode>::TKey& TreeCursor<TNode>::Key() const
{
    if (!m_Node)
        return Tree::template Dump<TKey>();
    return m_Node->m_Key;
}

template <typename TNode>
void TreeCursor<TNode>::Advance()
{
    if (m_Node)
        m_Node = Tree::Successor(m_Node);
}
