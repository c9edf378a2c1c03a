/*
 * Parses the input into a tree of markup nodes, checks the names, values and parent links of the
 * nodes, and frees the tree through its root.
 */
#include "rtl/helpers/text/mk.h"
#include "tests/fuzz/fuzzer.h"

#include <cstring>

std::vector<std::string> fuzzSeeds()
{
    return {"1<a x y=2 z=\"3 = 4\">2<a><br>3</a><!-- <c> --></a>< ss>4<b></b></ss><sss>5</sss></x>6<!-- 7"};
}

/// The tree holds pieces of the text, and no piece twice.
void fuzzOne(std::string_view input)
{
    const std::string text(input);
    // The callback answers with the length of the name modulo 3, so "a" gives 1, "br" gives 2 and
    // "sss" gives 0.
    MARKUPNODE* const document =
        mkParseDocument(text.c_str(), [](PCSZ name) -> ULONG { return std::strlen(name) % 3; });
    std::size_t held = 0;
    // The nodes wait in a vector instead of on the call stack, so deep nesting cannot exhaust it
    // here.
    for (std::vector pending{document}; !pending.empty();) {
        MARKUPNODE* const node = pending.back();
        pending.pop_back();
        for (PCSZ piece : {node->name, node->value})
            if (piece) {
                require(text.find(piece) != text.npos);
                held += std::strlen(piece);
            }
        for (const LISTNODE* entry = lstQueryFirstNode(&node->children); entry; entry = entry->next)
            require(pending.emplace_back(static_cast<MARKUPNODE*>(entry->item))->parent == node);
    }
    require(held <= text.size());
    mkFreeNode(document);
}
