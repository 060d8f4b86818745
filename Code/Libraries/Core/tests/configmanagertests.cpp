// configmanagertests -- typed reads and writes, contexts, string ownership and bindings of settings.
#include "configmanager.h"
#include "reportcapture.h"
#include "streamtestsupport.h"
#include "stringmanager.h"

#include <cstring>
#include <string>

namespace
{

// How many string-manager records point at a text.
unsigned ManagedRecords(const char* pText, int* pTag = nullptr)
{
    unsigned Count = 0;
    StringManager* pManager = StringManager::GetInstance();
    for (List<StringManager::SManagedString>::Iterator Iter = pManager->m_ManagedStrings.Begin(); Iter; ++Iter)
    {
        if ((*Iter).m_String == pText)
        {
            ++Count;
            if (pTag)
                *pTag = (*Iter).m_Tag;
        }
    }
    return Count;
}

ConfigManager& Config()
{
    return *ConfigManager::GetInstance();
}

} // namespace

// Reads of settings that were never set give the defaults and create no context and no setting.
TEST(ConfigManager, ReadsNeverCreate)
{
    const HashedString Context("ReadsNeverCreate");
    const HashedString Name("Missing");
    const unsigned Contexts = Config().m_Contexts.Size();

    EXPECT_TRUE(Config().GetBool(Name, true, Context));
    EXPECT_EQ(Config().GetInt(Name, 7, Context), 7);
    EXPECT_EQ(Config().GetFloat(Name, 2.5f, Context), 2.5f);
    EXPECT_STREQ(Config().GetString(Name, "shot.wav", Context), "shot.wav");
    EXPECT_EQ(Config().GetArrayFloat("Weight%d", 2, 0.75f, Context), 0.75f);
    EXPECT_EQ(Config().GetArrayString("Source%d", 0, Context), nullptr);
    EXPECT_EQ(Config().FindVar(Name, Context), nullptr);
    EXPECT_EQ(Config().m_Contexts.Size(), Contexts);

    // Within an existing context, a missing name adds nothing either.
    Config().SetBool("Present", true, Context);
    const Map<HashedString, ConfigVar>& Variables = Config().m_Contexts.Find(Context).GetValue();
    EXPECT_FALSE(Config().GetBool(Name, false, Context));
    EXPECT_EQ(Config().GetString(Name, nullptr, Context), nullptr);
    EXPECT_EQ(Variables.Size(), 1u);
    EXPECT_EQ(Config().m_Contexts.Size(), Contexts + 1);
}

// Reads are type-strict: only the reader of the setting's own type sees its value.
TEST(ConfigManager, ReadsAreTypeStrict)
{
    const HashedString Context("ReadsAreTypeStrict");
    Config().SetBool("Bool", true, Context);
    Config().SetInt("Int", 12, Context);
    Config().SetFloat("Float", 0.25f, Context);
    Config().SetString("String", "wave.wav", Context);

    struct SCase
    {
        const char* m_Name;
        bool        m_Bool;
        int         m_Int;
        float       m_Float;
        const char* m_String;
    };
    const SCase Cases[] = {
        {"Bool", true, -1, 2.5f, "default"},
        {"Int", false, 12, 2.5f, "default"},
        {"Float", false, -1, 0.25f, "default"},
        {"String", false, -1, 2.5f, "wave.wav"},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_Name);
        EXPECT_EQ(Config().GetBool(Case.m_Name, false, Context), Case.m_Bool);
        EXPECT_EQ(Config().GetInt(Case.m_Name, -1, Context), Case.m_Int);
        EXPECT_EQ(Config().GetFloat(Case.m_Name, 2.5f, Context), Case.m_Float);
        EXPECT_STREQ(Config().GetString(Case.m_Name, "default", Context), Case.m_String);
    }

    // A lookup-created setting has no type, so every reader gets its default.
    ConfigVar* pUntyped = Config().GetOrCreateVar("Untyped", Context);
    ASSERT_NE(pUntyped, nullptr);
    EXPECT_EQ(pUntyped->m_Type, ConfigVar::EVT_None);
    EXPECT_TRUE(Config().GetBool("Untyped", true, Context));
    EXPECT_EQ(Config().GetInt("Untyped", 3, Context), 3);
    EXPECT_EQ(Config().GetOrCreateVar("Untyped", Context), pUntyped);

    // Each setter gives the setter's type.
    Config().SetFloat("Bool", 4.0f, Context);
    EXPECT_EQ(Config().GetFloat("Bool", 0.0f, Context), 4.0f);
    EXPECT_TRUE(Config().GetBool("Bool", true, Context));
}

// A setting belongs to its context: not visible elsewhere, nor in the default context.
TEST(ConfigManager, ContextsAreSeparate)
{
    Config().SetString("Source", "boss.wav", "IsolationBoss");
    EXPECT_STREQ(Config().GetString("Source", "none", "IsolationBoss"), "boss.wav");
    EXPECT_STREQ(Config().GetString("Source", "none", "IsolationShot"), "none");
    EXPECT_STREQ(Config().GetString("Source", "none"), "none");

    // The default context is the empty name; its key is 0.
    Config().SetFloat("IsolationVolume", 0.5f);
    EXPECT_EQ(Config().GetFloat("IsolationVolume", 1.0f, ""), 0.5f);
    EXPECT_EQ(Config().GetFloat("IsolationVolume", 1.0f, HashedString(nullptr)), 0.5f);
    EXPECT_EQ(Config().GetFloat("IsolationVolume", 1.0f, "IsolationBoss"), 1.0f);
    EXPECT_NE(Config().FindVar("IsolationVolume", HashedString()), nullptr);
}

// Names are keys by hash: two texts with the same hash name the same setting.
TEST(ConfigManager, NamesCompareByHash)
{
    ASSERT_EQ(HashedString("ab"), HashedString("bR"));
    Config().SetFloat("ab", 1.5f, "HashContext");
    EXPECT_EQ(Config().GetFloat("bR", 0.0f, "HashContext"), 1.5f);
    EXPECT_EQ(Config().FindVar("ab", "HashContext"), Config().FindVar("bR", "HashContext"));
}

// A string is a private copy: the caller's buffer may change or go; a new value releases the old
// copy and its string-manager record.
TEST(ConfigManager, StringValuesAreOwnedCopies)
{
    const HashedString Context("StringCopies");
    char* pBuffer = new char[16];
    strcpy(pBuffer, "explosion.wav");
    Config().SetString("Source", pBuffer, Context);
    strcpy(pBuffer, "changed");
    delete[] pBuffer;

    const char* pFirst = Config().GetString("Source", nullptr, Context);
    EXPECT_STREQ(pFirst, "explosion.wav");
    int Tag = 0;
    EXPECT_EQ(ManagedRecords(pFirst, &Tag), 1u);
    EXPECT_EQ(Tag, 2);

    Config().SetString("Source", "pup.wav", Context);
    const char* pSecond = Config().GetString("Source", nullptr, Context);
    EXPECT_STREQ(pSecond, "pup.wav");
    EXPECT_EQ(ManagedRecords(pFirst), 0u);
    EXPECT_EQ(ManagedRecords(pSecond), 1u);

    // A change of type gives the copy back as well.
    Config().SetBool("Source", true, Context);
    EXPECT_EQ(ManagedRecords(pSecond), 0u);
    EXPECT_EQ(Config().GetString("Source", "none", Context), std::string("none"));
}

// A null text is reported and leaves the setting as it was.
TEST(ConfigManager, NullStringIsRefused)
{
    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    const HashedString Context("NullString");
    Config().SetString("Source", "ship.wav", Context);
    Config().SetString("Source", nullptr, Context);
    Config().SetString("Other", nullptr, Context);

    EXPECT_STREQ(Config().GetString("Source", nullptr, Context), "ship.wav");
    EXPECT_EQ(Config().FindVar("Other", Context), nullptr);
    const std::string Report = ExpectedReport("Value", "", "ConfigManager::SetString",
                                              CoreSourcePath("configmanager.cpp").c_str(),
                                              SourceLineOf("configmanager.cpp", "ASSERT(Value);"));
    EXPECT_EQ(Capture.s_Standard, Report + Report);
}

// Array reads format the name from the pattern and the index.
TEST(ConfigManager, ArrayReads)
{
    const HashedString Context("ArrayReads");
    Config().SetFloat("Weight2", 0.125f, Context);
    Config().SetString("Source1", "spawn.wav", Context);
    Config().SetFloat("Source2", 3.0f, Context);

    EXPECT_EQ(Config().GetArrayFloat("Weight%d", 2, 1.0f, Context), 0.125f);
    EXPECT_EQ(Config().GetArrayFloat("Weight%d", 3, 1.0f, Context), 1.0f);
    EXPECT_STREQ(Config().GetArrayString("Source%d", 1, Context), "spawn.wav");
    EXPECT_EQ(Config().GetArrayString("Source%d", 2, Context), nullptr);
}

// Bound variables follow sets of their own type; a string binding is cleared when the text goes.
TEST(ConfigManager, Bindings)
{
    const HashedString Context("Bindings");
    Config().SetFloat("Volume", 0.5f, Context);
    float Volume = 0.0f;
    bool Looping = true;
    const char* pSource = "unset";
    Config().BindFloat("Volume", &Volume, Context);
    Config().BindBool("Looping", &Looping, Context);
    Config().BindString("Source", &pSource, Context);
    EXPECT_EQ(Volume, 0.5f);
    EXPECT_TRUE(Looping);
    EXPECT_STREQ(pSource, "unset");

    Config().SetFloat("Volume", 0.25f, Context);
    Config().SetBool("Looping", false, Context);
    Config().SetString("Source", "ship.wav", Context);
    EXPECT_EQ(Volume, 0.25f);
    EXPECT_FALSE(Looping);
    EXPECT_EQ(pSource, Config().GetString("Source", nullptr, Context));

    // Sets of another type leave the variables alone, except that the text's binding is cleared.
    Config().SetBool("Volume", true, Context);
    Config().SetFloat("Source", 1.0f, Context);
    EXPECT_EQ(Volume, 0.25f);
    EXPECT_EQ(pSource, nullptr);
}
