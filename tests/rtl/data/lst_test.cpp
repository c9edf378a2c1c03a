/*
 * Builds linked lists, changes and sorts them, and reads them back as strings of one character per
 * item. Nearly all checks go through initials, which also verifies the links in both directions.
 * Items are pointers, either into a local string that outlives the list or to heap blocks that the
 * list owns.
 */
#include "rtl/helpers/data/lst.h"
#include "rtl/helpers/heap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// The first character of each item, after checking that the chain, its ends and its count agree.
std::string initials(const LINKLIST* list)
{
    std::string result;
    const LISTNODE* previous = nullptr;
    for (auto* node = lstQueryFirstNode(list); node; previous = node, node = node->next) {
        EXPECT_EQ(node->previous, previous);
        result += node->item ? *static_cast<PCSZ>(node->item) : '-';
    }
    // After the loop previous is the last node, or null for an empty list, and has to agree with
    // the stored end.
    EXPECT_EQ(lstQueryLastNode(list), previous);
    EXPECT_EQ(lstCountItems(list), std::ssize(result));
    return result;
}

TEST(Lst, InsertsAndRemovesAtEveryPlace)
{
    char items[] = "abcde";
    LINKLIST list;
    lstInit(&list, FALSE);
    // Grows as b, bd, abd, abcd. Index 99 lies past the end and appends e, and lstPush adds at the
    // end too, which makes "abcdea".
    lstInsertItemAt(&list, items + 1, 0);
    lstAppendItem(&list, items + 3);
    lstInsertItemAt(&list, items + 0, 0);
    lstInsertItemAt(&list, items + 2, 2);
    lstInsertItemAt(&list, items + 4, 99);
    lstPush(&list, items + 0);
    EXPECT_EQ(initials(&list), "abcdea");
    EXPECT_EQ(lstItemFromIndex(&list, 4), items + 4);
    EXPECT_EQ(lstItemFromIndex(&list, 6), nullptr);

    // Items are matched by pointer. The first character is in the list twice, and one call takes
    // out just the first of the two.
    EXPECT_TRUE(lstRemoveItem(&list, items + 0));
    EXPECT_TRUE(lstRemoveItem(&list, items + 2));
    EXPECT_FALSE(lstRemoveItem(&list, items + 2));
    EXPECT_EQ(initials(&list), "bdea");
    EXPECT_TRUE(lstRemoveItem(&list, items + 0));
    EXPECT_EQ(initials(&list), "bde");
    EXPECT_TRUE(lstClear(&list));
    EXPECT_EQ(initials(&list), "");
}

// The sanitizers see an item that is freed twice or never.
TEST(Lst, OwnsItsItemsWhenAskedTo)
{
    LINKLIST* list = lstCreate(TRUE);
    void* first = lstAppendItem(list, heap::copy("a"))->item;
    // A null item may be stored, but lstRemoveItem does not find it by null.
    lstAppendItem(list, nullptr);
    lstAppendItem(list, heap::copy("b"));
    EXPECT_FALSE(lstRemoveItem(list, nullptr));
    // Frees the block as well, so first must not be used after this.
    EXPECT_TRUE(lstRemoveItem(list, first));
    EXPECT_EQ(initials(list), "-b");
    EXPECT_TRUE(lstFree(list));
}

TEST(Lst, LeavesAForeignHeaderAlone)
{
    // A zeroed header that lstInit never saw is treated like a null list. The count of -1 tells
    // both from an empty list, which gives 0.
    LINKLIST foreign{};
    for (LINKLIST* list : {&foreign, static_cast<LINKLIST*>(nullptr)}) {
        EXPECT_EQ(lstCountItems(list), -1);
        EXPECT_EQ(lstAppendItem(list, &foreign), nullptr);
        EXPECT_EQ(lstInsertItemAt(list, &foreign, 0), nullptr);
        EXPECT_FALSE(lstFree(list));
    }
}

TEST(Lst, SortsEveryOrder)
{
    const ItemComparison byCharacter = [](void* a, void* b, void*) -> SHORT {
        return *static_cast<PCSZ>(a) - *static_cast<PCSZ>(b);
    };
    // A comparison that contradicts itself. The sort must still end and keep all nodes, which the
    // second sort and the check of the chain then show.
    const ItemComparison alwaysBefore = [](void*, void*, void*) -> SHORT { return -1; };

    for (const auto sort : {lstQuickSort, lstBubbleSort}) {
        for (const std::string sorted : {"", "a", "ab", "abbcde"}) {
            auto items = sorted;
            // Starting from the sorted string, next_permutation goes through the distinct orders
            // and reports false when it wraps round. "abbcde" gives 720 / 2 = 360 of them, as the
            // two b's are alike.
            do {
                LINKLIST* list = lstCreate(FALSE);
                for (char& item : items)
                    lstAppendItem(list, &item);
                EXPECT_TRUE(sort(list, alwaysBefore, nullptr));
                EXPECT_TRUE(sort(list, byCharacter, nullptr));
                EXPECT_EQ(initials(list), sorted) << items;
                // The items point into the string, so the list goes before the string is permuted.
                lstFree(list);
            } while (std::ranges::next_permutation(items).found);
        }
    }
}

} // namespace
