/*
 * Keeps callers' records in a red-black tree: a red node has no red child, and all paths down from
 * a node to the sentinel hold equally many black nodes, which bounds the height. Insertion and
 * removal first link or unlink a node as in a plain search tree, then restore these rules by
 * recolouring and by rotate, which keeps the order. The searches, rbtMin and rbtMax share one
 * descent in furthest. Searches must use a comparison that agrees with the one that ordered the
 * tree.
 */
#include "rtl/helpers/data/rbt.h"

#include <utility>

namespace {

RBTNODE sentinel{&sentinel, &sentinel, nullptr, 0, RBT_BLACK};

/// Every case has a mirror image, so each is written once for a side.
using Side = RBTNODE* RBTNODE::*;
constexpr Side Left = &RBTNODE::left;
constexpr Side Right = &RBTNODE::right;

Side opposite(Side side)
{
    return side == Left ? Right : Left;
}

Side sideOf(const RBTNODE* parent, const RBTNODE* child)
{
    return parent->left == child ? Left : Right;
}

// Null counts as missing too, so a root variable that holds null works as an empty tree.
bool isReal(const RBTNODE* node)
{
    return node && node != &sentinel;
}

bool isRed(const RBTNODE* node)
{
    return node && node->color == RBT_RED;
}

/// The sentinel is never written to, so that threads with trees of their own need no lock.
void attach(RBTNODE* parent, Side side, RBTNODE* child)
{
    parent->*side = child;
    if (isReal(child))
        child->parent = parent;
}

/// Puts a subtree where a node hangs.
void replace(RBTNODE*& root, const RBTNODE* node, RBTNODE* subtree)
{
    if (node->parent)
        return attach(node->parent, sideOf(node->parent, node), subtree);
    root = subtree;
    if (isReal(subtree))
        subtree->parent = nullptr;
}

/// The node goes down on this side, and its other child takes its place.
void rotate(RBTNODE*& root, RBTNODE* node, Side side)
{
    // The riser must be real, since the last step writes to it. replace has to run before that
    // step, because it finds the old place through node->parent, which attach then overwrites.
    RBTNODE* const riser = node->*opposite(side);
    attach(node, opposite(side), riser->*side);
    replace(root, node, riser);
    attach(riser, side, node);
}

void rebalanceAfterInsertion(RBTNODE*& root, RBTNODE* node)
{
    while (isRed(node->parent)) {
        RBTNODE* parent = node->parent;
        // A red parent cannot be the root, which is black between calls, so there is a
        // grandparent.
        RBTNODE* const grandparent = parent->parent;
        const Side side = sideOf(grandparent, parent);
        grandparent->color = RBT_RED;
        // With a red uncle, the grandparent passes its black down to both children. Path counts
        // stay equal, but the grandparent, now red, may clash with its own parent, so the loop
        // goes on from there.
        if (RBTNODE* const uncle = grandparent->*opposite(side); isRed(uncle)) {
            parent->color = uncle->color = RBT_BLACK;
            node = grandparent;
            continue;
        }
        // An inner node is turned outward first. Inserting 10, 30, 20 makes 20 an inner node: it
        // rises above 30, then above 10, and ends as the black root with red children 10 and 30.
        if (node == parent->*opposite(side)) {
            rotate(root, parent, side);
            std::swap(node, parent);
        }
        parent->color = RBT_BLACK;
        rotate(root, grandparent, opposite(side));
    }
    root->color = RBT_BLACK;
}

/// The paths through `node` lack one black node. It may be the sentinel, which does not know its parent.
void rebalanceAfterRemoval(RBTNODE*& root, RBTNODE* node, RBTNODE* parent)
{
    // A red node ends the climb, because blackening it supplies the missing node. At the root, all
    // paths are short alike, so nothing is left to repair.
    for (; parent && !isRed(node); node = parent, parent = node->parent) {
        // The side is certain even for the sentinel: the sibling's paths hold one more black node,
        // so the sibling is real.
        const Side near = sideOf(parent, node);
        const Side far = opposite(near);
        // A red sibling has black children; after this rotation one of them is the new sibling,
        // and the cases below can rely on a black one.
        if (isRed(parent->*far)) {
            std::swap(parent->color, (parent->*far)->color);
            rotate(root, parent, near);
        }
        RBTNODE* sibling = parent->*far;
        // Reddening the sibling makes its side short as well, so the shortage moves up to the
        // parent.
        if (!isRed(sibling->left) && !isRed(sibling->right)) {
            sibling->color = RBT_RED;
            continue;
        }
        // Only the near nephew is red. It rises into the sibling's place; the assignments below
        // set the colours, so none are exchanged here.
        if (!isRed(sibling->*far)) {
            rotate(root, sibling, far);
            sibling = parent->*far;
        }
        // The sibling takes over the parent's place and colour, the parent goes down as the extra
        // black node on the short side, and the far nephew replaces the sibling's black.
        sibling->color = parent->color;
        parent->color = (sibling->*far)->color = RBT_BLACK;
        return rotate(root, parent, near);
    }
    if (isReal(node))
        node->color = RBT_BLACK;
}

/// compare(other) places the new node against one of the tree.
template <class Compare>
int insert(RBTNODE*& root, RBTNODE* node, BOOL allowDuplicates, Compare compare)
{
    if (!isReal(node))
        return RBT_INVALID_NODE;
    RBTNODE* parent = nullptr;
    RBTNODE** link = &root;
    while (isReal(*link)) {
        parent = *link;
        const int order = compare(parent);
        if (order == 0 && !allowDuplicates)
            return RBT_DUPLICATE;
        // Equal nodes go left, so a newer duplicate comes before the older ones.
        link = order > 0 ? &parent->right : &parent->left;
    }
    *node = {&sentinel, &sentinel, parent, node->key, RBT_RED};
    *link = node;
    rebalanceAfterInsertion(root, node);
    return RBT_OK;
}

/// The nodes that qualify are all at one end of the order; this is the one of them that lies furthest to the side.
template <class Predicate>
RBTNODE* furthest(RBTNODE* node, Side side, Predicate qualifies)
{
    RBTNODE* candidate = nullptr;
    while (isReal(node)) {
        if (qualifies(node))
            candidate = node;
        // A match moves on to look for a better one, and a miss turns back. With 20 above 10 and
        // 30, a search for at least 15 notes 20, fails at 10, meets a missing child and returns
        // 20.
        node = node->*(candidate == node ? side : opposite(side));
    }
    return candidate;
}

RBTNODE* outermost(RBTNODE* node, Side side)
{
    return furthest(node, side, [](const RBTNODE*) { return true; });
}

RBTNODE* neighbour(RBTNODE* node, Side side)
{
    if (!isReal(node))
        return nullptr;
    if (isReal(node->*side))
        return outermost(node->*side, opposite(side));
    // With no subtree on that side, the neighbour is the first ancestor reached from its other
    // side, or null at the end of the order.
    while (node->parent && node->parent->*side == node)
        node = node->parent;
    return node->parent;
}

} // namespace

void rbtInit(RBTNODE** root)
{
    *root = &sentinel;
}

int rbtInsertKey(RBTNODE** root, RBTNODE* node, KeyComparison compare, BOOL allowDuplicates)
{
    return insert(*root, node, allowDuplicates, [&](const RBTNODE* other) { return compare(node->key, other->key); });
}

int rbtInsertNode(RBTNODE** root, RBTNODE* node, NodeComparison compare, BOOL allowDuplicates)
{
    return insert(*root, node, allowDuplicates, [&](const RBTNODE* other) { return compare(node, other); });
}

int rbtRemove(RBTNODE** root, RBTNODE* node)
{
    if (!isReal(node))
        return RBT_INVALID_NODE;
    // With two children, the successor is unlinked instead, as it has no left child, and then
    // takes the node's place.
    RBTNODE* const leaving = isReal(node->left) && isReal(node->right) ? rbtMin(node->right) : node;
    RBTNODE* const child = isReal(leaving->left) ? leaving->left : leaving->right;
    // If the successor is the node's own child, the gap will hang below the successor once it has
    // moved. This is read before replace changes the links.
    RBTNODE* const parent = leaving->parent == node ? leaving : leaving->parent;
    // Noted now, because the successor later takes the node's colour. Losing a red node shortens
    // no path.
    const bool blackLeft = !isRed(leaving);

    replace(*root, leaving, child);
    if (leaving != node) {
        replace(*root, node, leaving);
        attach(leaving, Left, node->left);
        attach(leaving, Right, node->right);
        leaving->color = node->color;
    }
    if (blackLeft)
        rebalanceAfterRemoval(*root, child, parent);
    return RBT_OK;
}

RBTNODE* rbtFindKey(RBTNODE* const* root, ULONG key, KeyComparison compare)
{
    // Among duplicates this gives the first in order.
    RBTNODE* const node = rbtFindKeyAtLeast(root, key, compare);
    return node && compare(node->key, key) == 0 ? node : nullptr;
}

RBTNODE* rbtFindKeyAtLeast(RBTNODE* const* root, ULONG key, KeyComparison compare)
{
    return furthest(*root, Left, [&](const RBTNODE* node) { return compare(node->key, key) >= 0; });
}

RBTNODE* rbtFindEqual(RBTNODE* const* root, const void* value, ValueComparison compare)
{
    RBTNODE* const node = rbtFindAtLeast(root, value, compare);
    return node && compare(node, value) == 0 ? node : nullptr;
}

RBTNODE* rbtFindAtLeast(RBTNODE* const* root, const void* value, ValueComparison compare)
{
    return furthest(*root, Left, [&](const RBTNODE* node) { return compare(node, value) >= 0; });
}

RBTNODE* rbtFindBelow(RBTNODE* const* root, const void* value, ValueComparison compare)
{
    return furthest(*root, Right, [&](const RBTNODE* node) { return compare(node, value) < 0; });
}

RBTNODE* rbtFindAtMost(RBTNODE* const* root, const void* value, ValueComparison compare)
{
    return furthest(*root, Right, [&](const RBTNODE* node) { return compare(node, value) <= 0; });
}

RBTNODE* rbtFindAbove(RBTNODE* const* root, const void* value, ValueComparison compare)
{
    return furthest(*root, Left, [&](const RBTNODE* node) { return compare(node, value) > 0; });
}

void rbtWalk(RBTNODE* node, NodeVisitor visit, void* userValue, int order)
{
    if (!isReal(node))
        return;
    // Both links are read before any visit, since the visitor may free the node.
    RBTNODE* const left = node->left;
    RBTNODE* const right = node->right;
    if (order == RBT_BEFORE_SUBTREES)
        visit(node, userValue);
    rbtWalk(left, visit, userValue, order);
    if (order != RBT_BEFORE_SUBTREES && order != RBT_AFTER_SUBTREES)
        visit(node, userValue);
    rbtWalk(right, visit, userValue, order);
    if (order == RBT_AFTER_SUBTREES)
        visit(node, userValue);
}

RBTNODE* rbtMin(RBTNODE* node)
{
    return outermost(node, Left);
}

RBTNODE* rbtMax(RBTNODE* node)
{
    return outermost(node, Right);
}

RBTNODE* rbtSuccessor(RBTNODE* node)
{
    return neighbour(node, Right);
}

RBTNODE* rbtPredecessor(RBTNODE* node)
{
    return neighbour(node, Left);
}
