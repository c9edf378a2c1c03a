/*
 * Takes a multi-line field of a real dialog through setting, inserting, reading and clearing, and
 * pins down where new text goes and how much is kept.
 */
#include "builder/gui/dialog_helpers.h"

#include "resources/dvcpm/ids.h"
#include "rtl/helpers/heap.h"
#include "tests/support/windows.h"

namespace {

using DialogHelpers = test::WindowTest;

TEST_F(DialogHelpers, AMultiLineFieldIsFilledReadAndCleared)
{
    constexpr ULONG Field = id::progress::Report;
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, nullptr, NULLHANDLE, id::progress::Dialog, nullptr);
    const auto text = [&] {
        PSZ block = nullptr;
        EXPECT_EQ(mleGetText(dialog, Field, &block), MleResult::Done);
        // The block is allocated for the caller, and take turns it into a string.
        return heap::take(block);
    };

    EXPECT_EQ(mleSetText(dialog, Field, nullptr), MleResult::NoText);
    mleSetText(dialog, Field, "end");
    // New text goes in front of the old, giving "a\nend", and "bc" at offset 1 then makes
    // "abc\nend".
    mleSetText(dialog, Field, "a\n");
    mleInsertTextAt(dialog, Field, "bc", 1);
    EXPECT_EQ(text(), "abc\nend");
    // Only 1024 of the 2000 characters come back, and nothing of the earlier text.
    mleSetText(dialog, Field, std::string(2000, 'x').c_str());
    EXPECT_EQ(text(), std::string(1024, 'x'));
    mleClear(dialog, Field);
    EXPECT_EQ(text(), "");
}

} // namespace
