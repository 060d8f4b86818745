// stringmanager -- a registry of texts whose ownership was handed over, tagged by their user.
//
// One instance, created on first use and never destroyed. The registry only records pointers:
// it never copies, compares or releases the texts themselves.
#pragma once

#include "list.h"

class StringManager
{
public:
    struct SManagedString
    {
        int         m_Tag;      // what the text is for (the configuration manager uses 2)
        const char* m_String;   // the text, not owned
    };

    static StringManager* GetInstance();   // the one registry, created on the first call

    void AddManagedString(int Tag, const char* pString);   // records a text at the tail
    // drops every record of this pointer; the text stays
    void RemoveManagedString(const char* pString);

    List<SManagedString> m_ManagedStrings;   // the records, oldest first
};
