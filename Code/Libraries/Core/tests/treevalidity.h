// treevalidity -- checks the search-tree and red-black rules of a Map or Multimap tree.
#pragma once

#include <string>

// Returns "" when the tree under pNode is a valid red-black search tree (keys strictly increasing
// in order, or non-decreasing when AllowEqual), else the first broken rule.
template <typename TNode>
std::string CheckRedBlackTree(const TNode* pRoot, bool AllowEqual)
{
    struct SChecker
    {
        bool         m_AllowEqual = false;
        const TNode* m_Previous = nullptr;
        std::string  m_Error;

        // Black height of the subtree, or -1 after an error.
        int Walk(const TNode* pNode, const TNode* pParent)
        {
            if (!pNode)
                return 1;
            if (pNode->m_Parent != pParent)
                return Fail("parent link");
            if (pNode->m_Color != 0 && pNode->m_Color != 1)
                return Fail("colour value");
            if (pNode->m_Color == 0 && pParent && pParent->m_Color == 0)
                return Fail("red node with red parent");
            int Left = Walk(pNode->m_Left, pNode);
            if (Left < 0)
                return -1;
            if (m_Previous && (m_AllowEqual ? pNode->m_Key < m_Previous->m_Key : !(m_Previous->m_Key < pNode->m_Key)))
                return Fail("key order");
            m_Previous = pNode;
            int Right = Walk(pNode->m_Right, pNode);
            if (Right < 0)
                return -1;
            if (Left != Right)
                return Fail("black height");
            return Left + (pNode->m_Color == 1 ? 1 : 0);
        }
        int Fail(const char* pWhat)
        {
            if (m_Error.empty())
                m_Error = pWhat;
            return -1;
        }
    };
    if (pRoot && pRoot->m_Color != 1)
        return "red root";
    SChecker Checker;
    Checker.m_AllowEqual = AllowEqual;
    Checker.Walk(pRoot, nullptr);
    return Checker.m_Error;
}
