// textfuzzer -- path comparison and name hashing on arbitrary texts, each against a plain
// reference written from its rule.
//
// Input: two texts separated by the first zero byte (the second may be missing). The hash of each
// text must equal the reference hash (the ELF hash with sign-extended bytes), the same through a
// SimpleString, with its top four bits clear. File::Compare must agree with the reference rule
// (position by position up to the shorter text, ASCII case and slash direction ignored), be
// symmetric, and match a text against itself, its prefixes and its case-folded, slash-flipped twin.
#include "file.h"
#include "fuzzsupport.h"
#include "hashedstring.h"
#include "simplestring.h"

#include <string>

static unsigned ReferenceHash(const std::string& Text)
{
    uint32_t Hash = 0;
    for (char Character : Text)
    {
        Hash = (Hash << 4) + uint32_t(int32_t(int8_t(Character)));
        const uint32_t High = Hash & 0xF0000000u;
        if (High)
            Hash ^= High >> 24;
        Hash &= ~High;
    }
    return Hash;
}

static bool IsSlash(char Character)
{
    return Character == '/' || Character == '\\';
}

static bool ReferenceCompare(const std::string& First, const std::string& Second)
{
    const size_t Length = First.size() < Second.size() ? First.size() : Second.size();
    for (size_t i = 0; i < Length; ++i)
    {
        const char A = First[i];
        const char B = Second[i];
        if (A == B || (IsSlash(A) && IsSlash(B)))
            continue;
        if (FuzzIsLetter(A) && FuzzIsLetter(B) && (A | 0x20) == (B | 0x20))
            continue;
        return false;
    }
    return true;
}

static void CheckHash(const std::string& Text)
{
    const unsigned Expected = ReferenceHash(Text);
    FUZZ_CHECK(HashedString::CalculateHash(Text.c_str()) == Expected);
    FUZZ_CHECK(HashedString(Text.c_str()).m_Hash == Expected);
    FUZZ_CHECK((Expected & 0xF0000000u) == 0);
    SimpleString Copy(Text.c_str());
    FUZZ_CHECK(HashedString(Copy).m_Hash == Expected);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t Size)
{
    static const bool s_Started = (FuzzStart(nullptr), true);
    (void)s_Started;

    const std::string Input(reinterpret_cast<const char*>(pData), Size);
    const size_t Split = Input.find('\0');
    const std::string First = Input.substr(0, Split);
    const std::string Second = Split == std::string::npos ? std::string() : Input.substr(Split + 1).c_str();

    CheckHash(First);
    CheckHash(Second);

    const bool Expected = ReferenceCompare(First, Second);
    FUZZ_CHECK(File::Compare(First.c_str(), Second.c_str()) == Expected);
    FUZZ_CHECK(File::Compare(Second.c_str(), First.c_str()) == Expected);
    FUZZ_CHECK(File::Compare(First.c_str(), First.c_str()));
    FUZZ_CHECK(File::Compare(First.c_str(), FuzzTwin(First).c_str()));
    FUZZ_CHECK(File::Compare(First.c_str(), First.substr(0, First.size() / 2).c_str()));
    FUZZ_CHECK(File::Compare(First.c_str(), ""));
    return 0;
}
