// simplestring -- an owning, zero-terminated string with its length.
//
// The text is set once, when the string is made; assignment replaces it with a copy of another
// string's text. Storage is exactly the length plus one byte, taken with the engine's new[] (or
// from the two string pools when s_UsePools is set) and released with the engine's delete.
// The literal "" makes an empty string; a null text is a reported mistake.
#pragma once

class MemoryManager;

class SimpleString
{
public:
    SimpleString();                               // the empty string ""
    SimpleString(const char* pString);            // a copy of a text
    SimpleString(const SimpleString& Other);      // a copy of another string's text
    // takes Other's storage, leaving Other without any (no allocation)
    SimpleString(SimpleString&& Other) noexcept;
    // replaces the text with a copy of Other's (nothing when they share storage)
    SimpleString& operator=(const SimpleString& Other);
    ~SimpleString();                              // releases the storage

    // takes a copy of a text into a string without storage
    void Initialize(const char* pString);
    // a new string from printf-style formatting
    static SimpleString PrintF(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

    bool        operator==(const SimpleString& Other) const;   // byte-wise equality of the texts
    bool        operator!=(const SimpleString& Other) const { return !(*this == Other); }
    // the text, null only for a string without storage
    const char* CStr() const { return m_String; }
    unsigned    Length() const { return m_Length; }           // bytes before the terminator

    // String storage pools: requests under 2 bytes (the empty string) from the first, all others
    // from the second. Off by default; each pool needs a region before it is turned on.
    static bool          s_UsePools;
    static MemoryManager s_EmptyStringPool;
    static MemoryManager s_StringPool;

    char*    m_String;   // the zero-terminated text, owned; null only without storage
    unsigned m_Length;   // bytes before the terminator

private:
    static char* AllocateStorage(unsigned Size);
    void         Release();
};
