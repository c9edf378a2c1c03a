/*
 * Changes a red-black tree at random and holds it against a std::multiset that gets the same
 * changes. After each step the links and colours are checked, the tree is walked in both
 * directions, and the searches are compared with positions in the sorted sequence. A second test
 * pins the walk orders and the refusal of null and of the sentinel. The tests own the nodes; the
 * tree only links them.
 */
#include "rtl/helpers/data/rbt.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

int compareKeys(ULONG a, ULONG b)
{
    // Subtracting the unsigned keys themselves would wrap for 1 and 2, while the two comparisons
    // give 0 - 1 = -1.
    return (a > b) - (a < b);
}

int compareNodes(const RBTNODE* a, const RBTNODE* b)
{
    return compareKeys(a->key, b->key);
}

int compareWithValue(const RBTNODE* node, const void* value)
{
    return compareKeys(node->key, *static_cast<const ULONG*>(value));
}

// rbtInit stores the sentinel that stands for an empty tree. blackHeight finds the leaves by
// comparing with this pointer, so it has to be the same from call to call.
RBTNODE* emptyTree()
{
    RBTNODE* root = nullptr;
    rbtInit(&root);
    return root;
}

/// 0 when a link or a colour breaks the rules. The root must be black.
int blackHeight(const RBTNODE* node, const RBTNODE* parent = nullptr)
{
    if (node == emptyTree())
        return node->color == RBT_BLACK && !node->parent;
    if (node->parent != parent || (node->color == RBT_RED && (!parent || parent->color == RBT_RED)))
        return 0;
    const int height = blackHeight(node->left, node);
    // The sentinel counts 1, so an empty tree gives 1 and a lone black node 2. A 0 from either
    // side is passed up to the root.
    return height > 0 && height == blackHeight(node->right, node) ? height + (node->color == RBT_BLACK) : 0;
}

std::vector<RBTNODE*> sequence(RBTNODE* first, RBTNODE* (*next)(RBTNODE*))
{
    std::vector<RBTNODE*> nodes;
    for (RBTNODE* node = first; node; node = next(node))
        nodes.push_back(node);
    return nodes;
}

void expectSearchesAgree(RBTNODE* root, const std::multiset<ULONG>& model, ULONG key)
{
    const auto nodes = sequence(rbtMin(root), rbtSuccessor);
    // Gives null outside the sequence, also for lower - 1 when lower is 0, because the unsigned
    // index wraps to its largest value. With keys 3, 5, 5, 8 and a search for 5, lower is 1 and
    // upper is 3: below is node 0, at most is node 2 and above is node 3.
    const auto at = [&](std::size_t index) { return index < nodes.size() ? nodes[index] : nullptr; };
    const std::size_t lower = std::distance(model.begin(), model.lower_bound(key));
    const std::size_t upper = lower + model.count(key);
    RBTNODE* const equal = lower < upper ? at(lower) : nullptr;

    EXPECT_EQ(rbtFindKey(&root, key, compareKeys), equal);
    EXPECT_EQ(rbtFindKeyAtLeast(&root, key, compareKeys), at(lower));
    EXPECT_EQ(rbtFindEqual(&root, &key, compareWithValue), equal);
    EXPECT_EQ(rbtFindAtLeast(&root, &key, compareWithValue), at(lower));
    EXPECT_EQ(rbtFindBelow(&root, &key, compareWithValue), at(lower - 1));
    EXPECT_EQ(rbtFindAtMost(&root, &key, compareWithValue), at(upper - 1));
    EXPECT_EQ(rbtFindAbove(&root, &key, compareWithValue), at(upper));
}

TEST(RedBlackTree, KeepsItsRulesAndAgreesWithAMultisetThroughRandomChanges)
{
    std::mt19937 random(1);
    std::vector<RBTNODE> records(200);
    std::set<RBTNODE*> linked;
    std::multiset<ULONG> model;
    RBTNODE* root = emptyTree();

    for (int step = 0; step < 12000 && !HasFailure(); ++step) {
        // Removals alone for a while, so that the tree also runs empty.
        const bool draining = step / 2000 % 2;
        RBTNODE* const node = &records[random() % records.size()];
        if (linked.erase(node)) {
            EXPECT_EQ(rbtRemove(&root, node), RBT_OK);
            // Erasing through the iterator drops one entry; erasing by key would drop its
            // duplicates too.
            model.erase(model.find(node->key));
        } else if (!draining) {
            // The key may change only while the node is out of the tree, or the sorted order would
            // break.
            node->key = random() % 80;
            const bool duplicates = random() % 4;
            const int result = step % 2 ? rbtInsertKey(&root, node, compareKeys, duplicates)
                                        : rbtInsertNode(&root, node, compareNodes, duplicates);
            EXPECT_EQ(result, !duplicates && model.contains(node->key) ? RBT_DUPLICATE : RBT_OK);
            if (result == RBT_OK)
                model.insert((*linked.insert(node).first)->key);
        }

        ASSERT_GT(blackHeight(root), 0) << step;
        const auto nodes = sequence(rbtMin(root), rbtSuccessor);
        ASSERT_TRUE(std::ranges::equal(nodes, model, {}, &RBTNODE::key)) << step;
        ASSERT_TRUE(std::equal(nodes.rbegin(), nodes.rend(), sequence(rbtMax(root), rbtPredecessor).begin())) << step;
        // Stored keys end at 79, so 80 and 81 test searches past the largest one.
        expectSearchesAgree(root, model, random() % 82);
    }
}

TEST(RedBlackTree, IsWalkedInThreeOrdersAndRefusesWhatIsNoNode)
{
    RBTNODE records[5] = {};
    RBTNODE* root = emptyTree();
    // Ascending keys force rotations: 2 becomes the root over 1 and 4, and 4 holds 3 and 5. Hence
    // 2, 1, 4, 3, 5 with parents first.
    for (ULONG key = 1; RBTNODE & record : records) {
        record.key = key++;
        rbtInsertKey(&root, &record, compareKeys, FALSE);
    }
    for (RBTNODE* none : {emptyTree(), static_cast<RBTNODE*>(nullptr)}) {
        EXPECT_EQ(rbtRemove(&root, none), RBT_INVALID_NODE);
        for (const auto step : {rbtMin, rbtMax, rbtSuccessor, rbtPredecessor})
            EXPECT_EQ(step(none), nullptr);
    }

    const auto note = [](RBTNODE* node, void* keys) { *static_cast<std::string*>(keys) += std::to_string(node->key); };
    const std::pair<int, PCSZ> cases[] = {{RBT_BEFORE_SUBTREES, "21435"}, {RBT_AFTER_SUBTREES, "13542"}, {7, "12345"}};
    for (const auto& [order, expected] : cases) {
        std::string keys;
        rbtWalk(root, note, &keys, order);
        EXPECT_EQ(keys, expected);
    }
}

} // namespace
