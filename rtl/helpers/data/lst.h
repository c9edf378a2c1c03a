#pragma once
/// A doubly linked list of untyped items. Given null or a header without the tag, every function does nothing and
/// returns FALSE, null or -1.

#include <os2/types.h>

struct LISTNODE {
    void* item;
    LISTNODE* next;
    LISTNODE* previous;
};

constexpr ULONG LinkListTag = 0xF124;

struct LINKLIST {
    ULONG tag;
    LONG itemCount;
    LISTNODE* firstNode;
    LISTNODE* lastNode;
    /// The items are blocks from malloc(), and each is freed with its node.
    BOOL freeItems;
};

/// Negative when `a` sorts before `b`, positive when after.
using ItemComparison = SHORT (*)(void* a, void* b, void* userValue);

extern "C" {
LINKLIST* lstCreate(BOOL freeItems);
BOOL lstFree(LINKLIST* list);
LONG lstCountItems(const LINKLIST* list);
LISTNODE* lstQueryFirstNode(const LINKLIST* list);
LISTNODE* lstAppendItem(LINKLIST* list, void* item);
/// Removes the first node that holds the item.
BOOL lstRemoveItem(LINKLIST* list, void* item);
}

/// For a header inside another record; lstClear is its counterpart.
LINKLIST* lstInit(LINKLIST* list, BOOL freeItems);
BOOL lstClear(LINKLIST* list);
LISTNODE* lstQueryLastNode(const LINKLIST* list);
LISTNODE* lstNodeFromIndex(const LINKLIST* list, ULONG index);
void* lstItemFromIndex(const LINKLIST* list, ULONG index);
/// A null item is never found.
LISTNODE* lstNodeFromItem(const LINKLIST* list, const void* item);
LISTNODE* lstPush(LINKLIST* list, void* item);
/// An index beyond the end appends.
LISTNODE* lstInsertItemAt(LINKLIST* list, void* item, ULONG index);
BOOL lstRemoveNode(LINKLIST* list, LISTNODE* node);
/// Exchanges the items; as in the sorts, the nodes stay where they are.
BOOL lstSwapNodes(LISTNODE* a, LISTNODE* b);
BOOL lstQuickSort(LINKLIST* list, ItemComparison compare, void* userValue);
/// Keeps the order of equal items.
BOOL lstBubbleSort(LINKLIST* list, ItemComparison compare, void* userValue);
