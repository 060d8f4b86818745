// stringmanagertests -- recording and dropping managed texts by pointer.
#include "stringmanager.h"

#include <gtest/gtest.h>

// Every record of a pointer goes, records of other pointers stay, and the text is untouched.
TEST(StringManager, RemoveByPointer)
{
    StringManager* pManager = StringManager::GetInstance();
    ASSERT_EQ(pManager, StringManager::GetInstance());
    unsigned Before = pManager->m_ManagedStrings.Size();
    char Twice[] = "twice";
    char Equal[] = "twice";
    const char* pOther = "other";
    pManager->AddManagedString(2, Twice);
    pManager->AddManagedString(2, Equal);
    pManager->AddManagedString(7, Twice);
    pManager->AddManagedString(2, pOther);
    EXPECT_EQ(pManager->m_ManagedStrings.Size(), Before + 4);
    EXPECT_EQ((*List<StringManager::SManagedString>::Iterator(pManager->m_ManagedStrings.m_Tail)).m_String, pOther);

    pManager->RemoveManagedString(Twice);
    EXPECT_EQ(pManager->m_ManagedStrings.Size(), Before + 2);
    EXPECT_STREQ(Twice, "twice");
    char Unregistered[] = "twice";
    pManager->RemoveManagedString(Unregistered);
    EXPECT_EQ(pManager->m_ManagedStrings.Size(), Before + 2);

    pManager->RemoveManagedString(Equal);
    pManager->RemoveManagedString(pOther);
    EXPECT_EQ(pManager->m_ManagedStrings.Size(), Before);
}
