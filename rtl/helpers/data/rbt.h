#pragma once
/// An intrusive red-black tree: the caller's records begin with a node, and the tree only links them. A tree is named
/// by the variable that holds its root. Comparisons return -1, 0 or 1.

#include <os2/types.h>

constexpr BYTE RBT_BLACK = 0;
constexpr BYTE RBT_RED = 1;

/// A missing child, and the root of an empty tree, is one black sentinel that all trees share and none changes.
struct RBTNODE {
    RBTNODE* left;
    RBTNODE* right;
    RBTNODE* parent; ///< null for the root
    ULONG key;
    BYTE color;
};

constexpr int RBT_OK = 0;
constexpr int RBT_DUPLICATE = 1;
constexpr int RBT_INVALID_NODE = 2;

/// When rbtWalk visits a node. Any other number is RBT_IN_ORDER too.
constexpr int RBT_IN_ORDER = 0;
constexpr int RBT_BEFORE_SUBTREES = 1;
constexpr int RBT_AFTER_SUBTREES = 2;

using KeyComparison = int (*)(ULONG a, ULONG b);
using NodeComparison = int (*)(const RBTNODE* a, const RBTNODE* b);
using ValueComparison = int (*)(const RBTNODE* node, const void* value);
using NodeVisitor = void (*)(RBTNODE* node, void* userValue);

void rbtInit(RBTNODE** root);
/// The new node is the comparison's first argument.
int rbtInsertKey(RBTNODE** root, RBTNODE* node, KeyComparison compare, BOOL allowDuplicates);
int rbtInsertNode(RBTNODE** root, RBTNODE* node, NodeComparison compare, BOOL allowDuplicates);
/// No record moves, so pointers to the other nodes stay good.
int rbtRemove(RBTNODE** root, RBTNODE* node);

// Each search gives the first node in order that qualifies, or null; rbtFindBelow and rbtFindAtMost give the last.
// The node, or its key, is the comparison's first argument.

RBTNODE* rbtFindKey(RBTNODE* const* root, ULONG key, KeyComparison compare);
RBTNODE* rbtFindKeyAtLeast(RBTNODE* const* root, ULONG key, KeyComparison compare);
RBTNODE* rbtFindEqual(RBTNODE* const* root, const void* value, ValueComparison compare);
RBTNODE* rbtFindAtLeast(RBTNODE* const* root, const void* value, ValueComparison compare);
RBTNODE* rbtFindBelow(RBTNODE* const* root, const void* value, ValueComparison compare);
RBTNODE* rbtFindAtMost(RBTNODE* const* root, const void* value, ValueComparison compare);
RBTNODE* rbtFindAbove(RBTNODE* const* root, const void* value, ValueComparison compare);

/// Visits a subtree. The visitor may free the record that it is given, but must not change the tree otherwise.
void rbtWalk(RBTNODE* node, NodeVisitor visit, void* userValue, int order);

// These give null for null, for the sentinel and at the ends.

RBTNODE* rbtMin(RBTNODE* node);
RBTNODE* rbtMax(RBTNODE* node);
RBTNODE* rbtSuccessor(RBTNODE* node);
RBTNODE* rbtPredecessor(RBTNODE* node);
