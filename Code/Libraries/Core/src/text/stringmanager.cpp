// stringmanager -- recording and dropping managed texts.
#include "stringmanager.h"

#include <new>

StringManager* StringManager::GetInstance()
{
    static StringManager* s_Instance = new StringManager;
    return s_Instance;
}

void StringManager::AddManagedString(int Tag, const char* pString)
{
    m_ManagedStrings.PushBack(SManagedString{Tag, pString});
}

void StringManager::RemoveManagedString(const char* pString)
{
    List<SManagedString>::Iterator Iter = m_ManagedStrings.Begin();
    while (Iter != m_ManagedStrings.End())
    {
        // The successor is taken first, since Pop removes the node Iter stands on; the walk then
        // goes on, so duplicates are dropped too.
        List<SManagedString>::Iterator Next = Iter;
        ++Next;
        // Addresses are compared, so an equal text stored elsewhere keeps its record.
        if ((*Iter).m_String == pString)
            m_ManagedStrings.Pop(Iter);
        Iter = Next;
    }
}
