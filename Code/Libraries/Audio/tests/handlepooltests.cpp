// handlepooltests -- the handle pool: handles going stale, slots reused, the pool full, items kept.
#include "handlepool.h"

#include <gtest/gtest.h>

namespace
{
struct SItem
{
    int m_Value;
};
}

// A handle names its item until the slot is freed; 0 and handles never made name nothing.
TEST(HandlePool, HandleNamesItsItemUntilFreed)
{
    HandlePool<SItem> Pool(4);
    unsigned int Handle = Pool.Make();
    ASSERT_NE(0u, Handle);
    SItem* pItem = Pool.Find(Handle);
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(&Pool.At(0), pItem);
    EXPECT_EQ(nullptr, Pool.Find(0));
    EXPECT_EQ(nullptr, Pool.Find(Handle + 1));           // a slot not yet added
    EXPECT_EQ(nullptr, Pool.Find(Handle + (1u << 16)));  // another generation

    Pool.Free(Handle);
    EXPECT_EQ(nullptr, Pool.Find(Handle));
    EXPECT_FALSE(Pool.IsLive(0));
}

// A freed slot is taken again first, under a handle that differs from the stale one; the item
// keeps its address and contents, and freeing a stale handle leaves the new one alone.
TEST(HandlePool, FreedSlotIsReusedUnderANewHandle)
{
    HandlePool<SItem> Pool(4);
    unsigned int First = Pool.Make();
    unsigned int Second = Pool.Make();
    Pool.Find(First)->m_Value = 7;
    Pool.Free(First);
    unsigned int Again = Pool.Make();
    EXPECT_NE(First, Again);
    EXPECT_EQ(First & 0xFFFF, Again & 0xFFFF);
    EXPECT_EQ(7, Pool.Find(Again)->m_Value);
    Pool.Free(First);
    EXPECT_NE(nullptr, Pool.Find(Again));
    EXPECT_NE(nullptr, Pool.Find(Second));
    EXPECT_EQ(2, Pool.GetNumSlots());
}

// Handles count slots from 1 in the low half and generations from 1 in the high half; a
// generation runs 1 to 65535 and, freed once more, goes round to 1, never to 0.
TEST(HandlePool, GenerationsSkipZero)
{
    HandlePool<SItem> Pool(2);
    EXPECT_EQ(0x00010001u, Pool.Make());
    EXPECT_EQ(0x00010002u, Pool.Make());
    for (int i = 0; i < 65534; ++i)
        Pool.FreeAt(0);
    EXPECT_EQ(0xFFFF0001u, Pool.HandleAt(0));
    Pool.FreeAt(0);
    EXPECT_EQ(0x00010001u, Pool.HandleAt(0));
}

// A full pool makes nothing; Add and Take fill a slot at a time, as voices are made and taken.
TEST(HandlePool, FullPoolAndTakenSlots)
{
    HandlePool<SItem> Pool(2);
    EXPECT_EQ(0, Pool.Add());
    EXPECT_EQ(1, Pool.Add());
    EXPECT_EQ(-1, Pool.Add());
    EXPECT_EQ(nullptr, Pool.Find(Pool.HandleAt(1)));   // added, not taken
    unsigned int Handle = Pool.Take(1);
    EXPECT_EQ(&Pool.At(1), Pool.Find(Handle));
    EXPECT_NE(0u, Pool.Make());
    EXPECT_EQ(0u, Pool.Make());

    Pool.Clear();
    EXPECT_EQ(0, Pool.GetNumSlots());
    EXPECT_EQ(nullptr, Pool.Find(Handle));
}
