// simplestring -- storage, formatting and comparison of owning strings.
#include "simplestring.h"

#include "engineassert.h"
#include "memorymanager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

bool SimpleString::s_UsePools = false;
MemoryManager SimpleString::s_EmptyStringPool;
MemoryManager SimpleString::s_StringPool;

SimpleString::SimpleString() : m_String(nullptr), m_Length(0)
{
    Initialize("");
}

SimpleString::SimpleString(const char* pString) : m_String(nullptr), m_Length(0)
{
    Initialize(pString);
}

SimpleString::SimpleString(const SimpleString& Other) : m_String(nullptr), m_Length(0)
{
    Initialize(Other.m_String);
}

// PrintF returns through here, so formatting a string costs only its own storage and the
// temporary buffer.
SimpleString::SimpleString(SimpleString&& Other) noexcept : m_String(Other.m_String), m_Length(Other.m_Length)
{
    Other.m_String = nullptr;
    Other.m_Length = 0;
}

SimpleString& SimpleString::operator=(const SimpleString& Other)
{
    // Equal pointers mean self-assignment or two strings without storage; in a self-assignment,
    // copying after Release would read the freed text.
    if (m_String != Other.m_String)
    {
        Release();
        Initialize(Other.m_String);
    }
    return *this;
}

SimpleString::~SimpleString()
{
    Release();
}

void SimpleString::Initialize(const char* pString)
{
    ASSERTDESC(pString, "SimpleStrings must be initialized--use \"\" instead of NULL");
    ASSERT(!m_String);
    if (!pString)
        return;
    unsigned Length = unsigned(strlen(pString));
    char* pStorage = AllocateStorage(Length + 1);
    // A failed allocation leaves the string as it was; after operator= has called Release, that
    // means no storage, so CStr returns null.
    if (!pStorage)
        return;
    memcpy(pStorage, pString, size_t(Length) + 1);
    // Storage already held is given back once the text (which may live in it) is copied.
    Release();
    m_String = pStorage;
    m_Length = Length;
}

SimpleString SimpleString::PrintF(const char* pFormat, ...)
{
    if (!pFormat)
        pFormat = "";
    va_list Arguments;
    va_start(Arguments, pFormat);
    // The first pass only measures and uses up the argument list, hence the second va_start below.
    // Formatting 1234 with "%d" measures 4, so Size is 5 with the terminator.
    int Measured = vsnprintf(nullptr, 0, pFormat, Arguments);
    va_end(Arguments);
    if (Measured < 0)
        return SimpleString("");

    unsigned Size = unsigned(Measured) + 1;
    char* pBuffer = AllocateStorage(Size);
    if (!pBuffer)
        return SimpleString("");
    va_start(Arguments, pFormat);
    vsnprintf(pBuffer, Size, pFormat, Arguments);
    va_end(Arguments);
    SimpleString Result(pBuffer);
    delete[] pBuffer;
    return Result;
}

bool SimpleString::operator==(const SimpleString& Other) const
{
    // A string without storage, such as one moved from, compares equal to "" because strcmp must
    // not get null.
    return strcmp(m_String ? m_String : "", Other.m_String ? Other.m_String : "") == 0;
}

char* SimpleString::AllocateStorage(unsigned Size)
{
    if (s_UsePools)
    {
        // Size counts the terminator: "" asks for 1 byte and uses the first pool, "a" asks for 2
        // and uses the second.
        MemoryManager& Pool = Size < 2 ? s_EmptyStringPool : s_StringPool;
        void* pStorage = Pool.Allocate(Size);
        ASSERTDESC(pStorage, "String pool exhausted.");
        return static_cast<char*>(pStorage);
    }
    return new (std::nothrow) char[Size];
}

void SimpleString::Release()
{
    // Pool storage comes through here too, so this relies on the engine's delete. Clearing the
    // pointer lets a following Initialize pass its check for a string without storage.
    delete[] m_String;
    m_String = nullptr;
    m_Length = 0;
}
