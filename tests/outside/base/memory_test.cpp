/*
 * Exercises the memory pool API. Blocks come from a named pool descriptor and are zero-filled. A
 * block can be deleted only through the pool that made it, only by its exact start address, and
 * only once. The pool reports how many bytes are in use. A second test covers refused sizes, null
 * handles and an overlapping copy.
 */
#include "base_test_support.h"

#include <cstdint>
#include <cstring>
#include <vector>

using MemoryPool = BaseTest;

TEST_F(MemoryPool, BlocksAreZeroFilledOwnedAndReleased)
{
    // Delete refuses blocks it does not own.
    BLMEM a = BLMEM_CreateMemDescrEx("A", 0, 0);
    BLMEM b = BLMEM_CreateMemDescrEx("B", 0, 0);
    void *from_a = BLMEM_New(a, 64);
    EXPECT_EQ(std::memcmp(from_a, std::vector<char>(64, 0).data(), 64), 0) << "blocks are zero-filled";
    int on_stack = 0;
    EXPECT_EQ(BLMEM_Delete(b, from_a), 0);
    EXPECT_EQ(BLMEM_Delete(a, &on_stack), 0);
    // A pointer into the middle of a block is refused as well, so deletion needs the exact start
    // address.
    EXPECT_EQ(BLMEM_Delete(a, static_cast<char *>(from_a) + 8), 0);
    // After the three refused deletes, only the one 64-byte block is still counted.
    EXPECT_EQ(BLMEM_SizeInMemory(a), 64);
    EXPECT_EQ(BLMEM_Delete(a, from_a), 1);
    EXPECT_EQ(BLMEM_Delete(a, from_a), 0) << "a block is deleted once";
    BLMEM_DisposeMemDescr(a);
    BLMEM_DisposeMemDescr(b);

    // Disposing frees every block (the leak check would report any left behind);
    // resetting keeps the pool usable.
    BLMEM pool = BLMEM_CreateMemDescrEx("Many", 4096, 0);
    for (int i = 1; i <= 100; ++i) ASSERT_NE(BLMEM_New(pool, static_cast<size_t>(i)), nullptr);
    // Blocks of 1 through 100 bytes add up to 100*101/2 = 5050 bytes in use.
    EXPECT_EQ(BLMEM_SizeInMemory(pool), 5050);
    EXPECT_EQ(BLMEM_ResetMemSpace(pool), 1);
    EXPECT_EQ(BLMEM_SizeInMemory(pool), 0);
    void *again = BLMEM_New(pool, 16);
    EXPECT_NE(again, nullptr);
    // Freeing unused memory keeps the live 16-byte block, as the following count of 16 shows.
    EXPECT_EQ(BLMEM_FreeUnusedMemory(pool), 1);
    EXPECT_EQ(BLMEM_SizeInMemory(pool), 16);
    EXPECT_EQ(BLMEM_DisposeMemDescr(pool), 1);
}

TEST_F(MemoryPool, AbsurdSizesAndNullHandlesFailAndOverlapCopy)
{
    BLMEM pool = BLMEM_CreateMemDescrEx(nullptr, 0, 0);
    ASSERT_NE(pool, nullptr);
    EXPECT_STREQ(BLMEM_Name(pool), "");
    EXPECT_EQ(BLMEM_New(pool, SIZE_MAX), nullptr);
    EXPECT_EQ(BLMEM_New(pool, BLMEM_MAX_BLOCK_SIZE + 1), nullptr);
    EXPECT_EQ(BLMEM_SizeInMemory(pool), 0);
    void *empty = BLMEM_New(pool, 0);
    // A zero-byte request still yields a non-null pointer, and two such requests give different
    // pointers.
    EXPECT_TRUE(empty != nullptr && empty != BLMEM_New(pool, 0));
    BLMEM_DisposeMemDescr(pool);

    EXPECT_EQ(BLMEM_New(nullptr, 8), nullptr);
    EXPECT_EQ(BLMEM_Delete(nullptr, &pool), 0);
    EXPECT_EQ(BLMEM_DisposeMemDescr(nullptr), 0);
    EXPECT_EQ(BLMEM_ResetMemSpace(nullptr), 0);
    EXPECT_EQ(BLMEM_FreeUnusedMemory(nullptr), 0);
    // A null handle gives -1 here rather than 0, because 0 is a valid count for an empty pool.
    EXPECT_EQ(BLMEM_SizeInMemory(nullptr), -1);
    EXPECT_EQ(BLMEM_Name(nullptr), nullptr);

    // Overlapping copies move inside one buffer.
    char text[] = "abcdefgh";
    // Five bytes "abcde" move from offset 0 to offset 2 over "cdefg", which gives "ababcdeh"; the
    // destination pointer is returned.
    EXPECT_EQ(BLMEM_OverlapMemCopy(text + 2, text, 5), text + 2);
    EXPECT_STREQ(text, "ababcdeh");
}
