// hashedstring -- the sign-extending ELF hash.
#include "hashedstring.h"

#include "simplestring.h"

HashedString::HashedString(const SimpleString& String) : m_Hash(CalculateHash(String.CStr()))
{
}

unsigned HashedString::CalculateHash(const char* pString)
{
    if (!pString || !pString[0])
        return 0;
    unsigned Hash = 0;
    for (const char* pByte = pString; *pByte; ++pByte)
    {
        // Each byte counts as a signed value, so bytes above 127 add a sign-extended word.
        Hash = (Hash << 4) + unsigned(int(static_cast<signed char>(*pByte)));
        unsigned High = Hash & 0xF0000000u;
        if (High)
            Hash ^= High >> 24;
        Hash &= ~High;
    }
    return Hash;
}
