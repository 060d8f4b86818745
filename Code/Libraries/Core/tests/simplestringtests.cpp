// simplestringtests -- storage, formatting, assignment, comparison and the initialisation checks.
#include "memorymanager.h"
#include "reportcapture.h"
#include "simplestring.h"

#include <string>

namespace
{

// Sends string storage to the two pools for the length of a test, so blocks can be seen.
class StringPools
{
public:
    StringPools()
    {
        alignas(8) static unsigned char s_Empty[512];
        alignas(8) static unsigned char s_Strings[4096];
        SimpleString::s_EmptyStringPool.SetRegion(s_Empty, sizeof(s_Empty));
        SimpleString::s_StringPool.SetRegion(s_Strings, sizeof(s_Strings));
        SimpleString::s_UsePools = true;
    }
    ~StringPools() { SimpleString::s_UsePools = false; }

    // Payload bytes handed out by a pool.
    static unsigned UsedBytes(const MemoryManager& Pool)
    {
        unsigned Bytes = 0;
        for (const SMemoryBlock* pBlock = Pool.m_Head; pBlock; pBlock = pBlock->m_Next)
            Bytes += pBlock->m_Used ? pBlock->m_Size : 0;
        return Bytes;
    }
};

} // namespace

// "" has length 0 and one byte of storage holding the terminator, from the first pool.
TEST(SimpleString, Empty)
{
    StringPools Pools;
    unsigned Before = StringPools::UsedBytes(SimpleString::s_EmptyStringPool);
    {
        SimpleString Empty("");
        EXPECT_EQ(Empty.m_Length, 0u);
        ASSERT_NE(Empty.CStr(), nullptr);
        EXPECT_EQ(Empty.CStr()[0], 0);
        EXPECT_TRUE(SimpleString::s_EmptyStringPool.Owns(Empty.CStr()));
        EXPECT_EQ(StringPools::UsedBytes(SimpleString::s_EmptyStringPool), Before + 8);
        SimpleString Default;
        EXPECT_EQ(Default, Empty);
    }
    EXPECT_EQ(StringPools::UsedBytes(SimpleString::s_EmptyStringPool), Before);
}

// A string owns a copy of its text; copies own theirs.
TEST(SimpleString, OwnsItsText)
{
    char Text[] = "Source";
    SimpleString String(Text);
    Text[0] = 'X';
    EXPECT_STREQ(String.CStr(), "Source");
    EXPECT_EQ(String.m_Length, 6u);
    SimpleString Copy(String);
    EXPECT_NE(Copy.CStr(), String.CStr());
    EXPECT_STREQ(Copy.CStr(), "Source");
}

// Assignment copies the other text and releases the old; assigning to itself changes nothing.
TEST(SimpleString, Assignment)
{
    StringPools Pools;
    unsigned Before = StringPools::UsedBytes(SimpleString::s_StringPool);
    {
        SimpleString Target("first text");
        SimpleString Source("second");
        Target = Source;
        EXPECT_STREQ(Target.CStr(), "second");
        EXPECT_EQ(Target.m_Length, 6u);
        EXPECT_NE(Target.CStr(), Source.CStr());

        const char* pStorage = Target.CStr();
        Target = Target;
        EXPECT_EQ(Target.CStr(), pStorage);
        EXPECT_STREQ(Target.CStr(), "second");
    }
    EXPECT_EQ(StringPools::UsedBytes(SimpleString::s_StringPool), Before);
}

// PrintF measures, then formats into a string of exactly the text's size.
TEST(SimpleString, PrintF)
{
    SimpleString Weight = SimpleString::PrintF("Weight%d", 3);
    EXPECT_STREQ(Weight.CStr(), "Weight3");
    EXPECT_EQ(Weight.m_Length, 7u);
    std::string Long(3000, 'z');
    SimpleString Formatted = SimpleString::PrintF("%s/%u", Long.c_str(), 42u);
    EXPECT_EQ(Formatted.m_Length, 3003u);
    EXPECT_EQ(std::string(Formatted.CStr()), Long + "/42");
}

// A formatted string costs two allocations, the temporary buffer and its own storage: the result
// is handed out without a copy (the frame's "Wave: %d" line relies on it).
TEST(SimpleString, PrintFAllocatesTwice)
{
    const unsigned long long Before = MemoryManager::GetAllocationCount();
    SimpleString Line = SimpleString::PrintF("Wave: %d", 12);
    EXPECT_EQ(MemoryManager::GetAllocationCount() - Before, 2u);
    EXPECT_STREQ(Line.CStr(), "Wave: 12");
}

// Comparison is byte-wise over the whole texts.
TEST(SimpleString, Comparison)
{
    struct SCase { const char* m_A; const char* m_B; bool m_Equal; };
    const SCase Cases[] = {
        {"playsound", "playsound", true}, {"playsound", "playsounds", false}, {"", "", true},
        {"Abc", "abc", false}, {"\xE9t\xE9", "\xE9t\xE9", true},
    };
    for (const SCase& Case : Cases)
    {
        EXPECT_EQ(SimpleString(Case.m_A) == SimpleString(Case.m_B), Case.m_Equal) << Case.m_A << " / " << Case.m_B;
        EXPECT_EQ(SimpleString(Case.m_A) != SimpleString(Case.m_B), !Case.m_Equal);
    }
}

// A null text reports "pString" and leaves the string without storage.
TEST(SimpleString, NullText)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    SimpleString String(static_cast<const char*>(nullptr));
    EXPECT_EQ(String.CStr(), nullptr);
    EXPECT_EQ(String.m_Length, 0u);
    ASSERT_EQ(Capture.Boxes(), 1u);
    EXPECT_EQ(Capture.s_Standard.rfind("Assertion failed: \"pString\" (SimpleStrings must be initialized--use \"\" "
                                       "instead of NULL)\nin SimpleString::Initialize in ", 0), 0u)
        << Capture.s_Standard;
    // A string without storage compares equal to "" and can be assigned to.
    EXPECT_EQ(String, SimpleString(""));
    String = SimpleString("later");
    EXPECT_STREQ(String.CStr(), "later");
}

// Initialising a string that has storage reports "!m_String", stores the new text and gives the
// old storage back, also when the new text is the old one.
TEST(SimpleString, InitializeTwice)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    StringPools Pools;
    unsigned Before = StringPools::UsedBytes(SimpleString::s_StringPool);
    {
        SimpleString String("old text");
        String.Initialize("new");
        EXPECT_STREQ(String.CStr(), "new");
        EXPECT_EQ(String.m_Length, 3u);
        EXPECT_EQ(StringPools::UsedBytes(SimpleString::s_StringPool), Before + 8);
        String.Initialize(String.CStr());
        EXPECT_STREQ(String.CStr(), "new");
    }
    EXPECT_EQ(StringPools::UsedBytes(SimpleString::s_StringPool), Before);
    ASSERT_EQ(Capture.Boxes(), 2u);
    EXPECT_EQ(Capture.s_BoxTexts[0].rfind("Assertion failed: \"!m_String\" ()\nin SimpleString::Initialize in ", 0), 0u);
}
