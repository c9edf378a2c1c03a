/*
 * Implements the list on two helpers that treat the header as the neighbour of both end nodes, so
 * that inserting and removing need no special cases for an empty list or its ends. Additions go
 * through insertBefore and removals through lstRemoveNode, which keep the links and the item count
 * in step. Both sorts move items between nodes and leave the links alone, so a node pointer held
 * across a sort may lead to another item afterwards.
 */
#include "rtl/helpers/data/lst.h"

#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

namespace {

bool isList(const LINKLIST* list)
{
    return list && list->tag == LinkListTag;
}

/// The pointer that leads forward from a node, or into the list for null.
LISTNODE*& forwardLink(LINKLIST& list, LISTNODE* node)
{
    return node ? node->next : list.firstNode;
}

LISTNODE*& backwardLink(LINKLIST& list, LISTNODE* node)
{
    return node ? node->previous : list.lastNode;
}

/// With a null `next` the item goes to the end.
LISTNODE* insertBefore(LINKLIST* list, LISTNODE* next, void* item)
{
    // A bad header skips the allocation, so both failures leave through the same null check with
    // nothing to free.
    auto* node = isList(list) ? static_cast<LISTNODE*>(std::malloc(sizeof(LISTNODE))) : nullptr;
    if (!node)
        return nullptr;
    *node = {item, next, backwardLink(*list, next)};
    // In an empty list `next` and `previous` are both null, so this line sets firstNode and the
    // following one lastNode. The node has to read its predecessor before that, because the
    // backward link is overwritten.
    forwardLink(*list, node->previous) = node;
    backwardLink(*list, next) = node;
    ++list->itemCount;
    return node;
}

/// Puts the last item in its final place, with the smaller ones in front of it, and returns that place.
std::size_t partition(std::span<LISTNODE*> nodes, ItemComparison compare, void* userValue)
{
    // The last item is the pivot. For 3, 1, 2 it is 2: low stops at 3 and high at 1, these are
    // swapped to 1, 3, 2, then both indexes meet at 1, and swapping with the last gives 1, 2, 3
    // and returns 1. The span needs at least two nodes, or `last - 1` would wrap or the pivot
    // would be missing.
    const auto last = nodes.size() - 1;
    const auto beforePivot = [&](std::size_t index) {
        return compare(nodes[index]->item, nodes[last]->item, userValue) < 0;
    };

    std::size_t low = 0;
    std::size_t high = last - 1;
    while (true) {
        while (low < last && beforePivot(low))
            ++low;
        while (high > low && !beforePivot(high))
            --high;
        if (high <= low)
            break;
        lstSwapNodes(nodes[low++], nodes[high]);
    }
    // Everything before low is smaller than the pivot, and the item at low is not, so it may go to
    // the end. When all items are smaller, low equals last and the swap changes nothing.
    lstSwapNodes(nodes[low], nodes[last]);
    return low;
}

// The loop handles the larger side and the recursion the smaller one, which has at most half of
// the nodes, so the depth grows with the logarithm of the length. The order of equal items may
// change.
void quickSort(std::span<LISTNODE*> nodes, ItemComparison compare, void* userValue)
{
    while (nodes.size() > 1) {
        const auto pivot = partition(nodes, compare, userValue);
        auto smaller = nodes.first(pivot);
        nodes = nodes.subspan(pivot + 1);
        // Only the smaller side recurses, so a list that is already sorted does not exhaust the stack.
        if (smaller.size() > nodes.size())
            std::swap(smaller, nodes);
        quickSort(smaller, compare, userValue);
    }
}

} // namespace

LINKLIST* lstCreate(BOOL freeItems)
{
    return lstInit(static_cast<LINKLIST*>(std::malloc(sizeof(LINKLIST))), freeItems);
}

// A null header passes through, which lets lstCreate hand over the result of malloc() unchecked.
LINKLIST* lstInit(LINKLIST* list, BOOL freeItems)
{
    if (list)
        *list = {.tag = LinkListTag, .freeItems = freeItems};
    return list;
}

// The header keeps its tag and its freeItems setting, so the list can be filled again.
BOOL lstClear(LINKLIST* list)
{
    if (!isList(list))
        return FALSE;
    while (list->firstNode)
        lstRemoveNode(list, list->firstNode);
    return TRUE;
}

// The header must be a malloc() block, as from lstCreate. Its tag is cleared before it is
// released.
BOOL lstFree(LINKLIST* list)
{
    if (!lstClear(list))
        return FALSE;
    // Volatile, or the compiler drops a store into a block that is about to be freed.
    *static_cast<volatile ULONG*>(&list->tag) = 0;
    std::free(list);
    return TRUE;
}

LONG lstCountItems(const LINKLIST* list)
{
    return isList(list) ? list->itemCount : -1;
}

LISTNODE* lstQueryFirstNode(const LINKLIST* list)
{
    return isList(list) ? list->firstNode : nullptr;
}

LISTNODE* lstQueryLastNode(const LINKLIST* list)
{
    return isList(list) ? list->lastNode : nullptr;
}

LISTNODE* lstNodeFromIndex(const LINKLIST* list, ULONG index)
{
    auto* node = lstQueryFirstNode(list);
    for (; node && index > 0; --index)
        node = node->next;
    return node;
}

void* lstItemFromIndex(const LINKLIST* list, ULONG index)
{
    const auto* node = lstNodeFromIndex(list, index);
    return node ? node->item : nullptr;
}

// Compares pointers, not what they point at, and finds the first match.
LISTNODE* lstNodeFromItem(const LINKLIST* list, const void* item)
{
    auto* node = item ? lstQueryFirstNode(list) : nullptr;
    while (node && node->item != item)
        node = node->next;
    return node;
}

LISTNODE* lstAppendItem(LINKLIST* list, void* item)
{
    return insertBefore(list, nullptr, item);
}

LISTNODE* lstPush(LINKLIST* list, void* item)
{
    return lstAppendItem(list, item);
}

LISTNODE* lstInsertItemAt(LINKLIST* list, void* item, ULONG index)
{
    return insertBefore(list, lstNodeFromIndex(list, index), item);
}

// The node must belong to this list, which is not checked: the count and possibly the end pointers
// of the given list are changed. The links are mended before the node is freed, because they are
// read from it.
BOOL lstRemoveNode(LINKLIST* list, LISTNODE* node)
{
    if (!isList(list) || !node)
        return FALSE;
    forwardLink(*list, node->previous) = node->next;
    backwardLink(*list, node->next) = node->previous;
    --list->itemCount;
    if (list->freeItems)
        std::free(node->item);
    std::free(node);
    return TRUE;
}

BOOL lstRemoveItem(LINKLIST* list, void* item)
{
    return lstRemoveNode(list, lstNodeFromItem(list, item));
}

BOOL lstSwapNodes(LISTNODE* a, LISTNODE* b)
{
    if (!a || !b)
        return FALSE;
    std::swap(a->item, b->item);
    return TRUE;
}

// The nodes are gathered in an array in list order, since partitioning needs access by index.
BOOL lstQuickSort(LINKLIST* list, ItemComparison compare, void* userValue)
{
    if (!isList(list) || !compare)
        return FALSE;
    std::vector<LISTNODE*> nodes;
    for (auto* node = list->firstNode; node; node = node->next)
        nodes.push_back(node);
    quickSort(nodes, compare, userValue);
    return TRUE;
}

BOOL lstBubbleSort(LINKLIST* list, ItemComparison compare, void* userValue)
{
    if (!isList(list) || !compare)
        return FALSE;
    bool swapped = true;
    // Each pass carries the largest remaining item to `end`, so the next one can stop a node
    // earlier. A pass without a swap ends the sort. An empty list has null at both ends and never
    // enters the loop.
    for (auto* end = list->lastNode; swapped && end != list->firstNode; end = end->previous) {
        swapped = false;
        for (auto* node = list->firstNode; node != end; node = node->next) {
            // Only a strictly greater item moves back, which is what leaves equal ones in their
            // order.
            if (compare(node->item, node->next->item, userValue) > 0) {
                lstSwapNodes(node, node->next);
                swapped = true;
            }
        }
    }
    return TRUE;
}
