// hashedstring -- a 32-bit hash of a name, the key of every name-keyed map.
//
// Names are compared by hash only: two texts with the same hash are the same key. The hash is
// the ELF hash with each byte sign-extended before it is added (bytes 128 to 255 add 0xFFFFFF80
// to 0xFFFFFFFF); its top four bits are always 0. The empty text and a null text hash to 0.
// Maps keyed by HashedString are ordered by hash value, not alphabetically.
#pragma once

class SimpleString;

class HashedString
{
public:
    constexpr HashedString() : m_Hash(0) {}
    // hashes a text (null: 0)
    HashedString(const char* pString) : m_Hash(CalculateHash(pString)) {}
    // hashes a string's text
    HashedString(const SimpleString& String);

    static unsigned CalculateHash(const char* pString);   // the sign-extending ELF hash of a text

    bool operator==(const HashedString& Other) const { return m_Hash == Other.m_Hash; }
    bool operator!=(const HashedString& Other) const { return m_Hash != Other.m_Hash; }
    bool operator<(const HashedString& Other) const { return m_Hash < Other.m_Hash; }

    unsigned m_Hash;   // the hash value
};
