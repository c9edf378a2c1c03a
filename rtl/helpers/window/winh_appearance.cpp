/*
 * Sets and reads the fonts and colours that windows keep as presentation parameters, builds blocks
 * of such parameters, and draws text wrapped to a rectangle. A setting that a window lacks is
 * answered with null for a font and with a system colour for a colour.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/window/gpih.h"
#include "rtl/helpers/window/winh.h"

#include <os2/fonts.h>

#include <cstring>
#include <limits>

namespace {

constexpr std::size_t LongestFontSet = 255;
constexpr std::size_t FontQuerySize = 100;
/// The id of the controls that a dialog never addresses.
constexpr SHORT NoId = -1;

PCSZ defaultFont()
{
    return doshIsWarp4() ? "9.WarpSans" : "8.Helv";
}

} // namespace

ULONG winhSetControlsFont(HWND dialog, SHORT firstId, SHORT lastId, PCSZ font)
{
    ULONG count = 0;
    for (const HWND child : os2::childWindows(dialog)) {
        // The id is stored unsigned; the cast turns 0xFFFF into -1, so that it can match NoId.
        const auto id = static_cast<SHORT>(WinQueryWindowUShort(child, QWS_ID));
        if ((id == NoId || (id >= firstId && id <= lastId)) && winhSetFontParam(child, font))
            ++count;
    }
    return count;
}

BOOL winhSetFontParam(HWND hwnd, PCSZ font)
{
    const std::string name(std::string_view(font ? font : defaultFont()).substr(0, LongestFontSet));
    return WinSetPresParam(hwnd, PP_FONTNAMESIZE, name.size() + 1, name.c_str());
}

PSZ winhGetFontParam(HWND hwnd)
{
    CHAR name[FontQuerySize] = {};
    // The last byte is held back from the query, so the zeroed buffer stays terminated. Without a
    // font of the window's own it stays empty, which gives null.
    WinQueryPresParam(hwnd, PP_FONTNAMESIZE, sizeof name - 1, name, QPF_NOINHERIT);
    return *name ? heap::copy(name) : nullptr;
}

LONG winhGetColorParam(HWND hwnd, ULONG id, BOOL inherit, LONG systemColor)
{
    LONG color = 0;
    if (id != WINH_NO_PARAM && WinQueryPresParam(hwnd, id, sizeof color, &color, inherit ? 0 : QPF_NOINHERIT))
        return color;
    return WinQuerySysColor(systemColor);
}

// The cb of a block counts the bytes of its entries without the block's header. If a PARAM head
// takes 8 bytes, each 4-byte colour adds 12 to it. On failure the caller's block is left as it
// was.
BOOL winhAppendPresParam(PRESPARAMS** block, ULONG id, ULONG size, const void* value)
{
    if (!block || !value)
        return FALSE;
    const PARAM head{id, size};
    const std::size_t before = *block ? (*block)->cb : 0;
    const std::size_t after = before + sizeof head + size;
    if (after > std::numeric_limits<ULONG>::max())
        return FALSE;
    auto* longer = static_cast<PRESPARAMS*>(std::malloc(sizeof(PRESPARAMS) + after));
    if (!longer)
        return FALSE;

    longer->cb = static_cast<ULONG>(after);
    char* const entries = reinterpret_cast<char*>(longer + 1);
    if (*block)
        std::memcpy(entries, *block + 1, before);
    std::memcpy(entries + before, &head, sizeof head);
    std::memcpy(entries + before + sizeof head, value, size);
    // The old block goes only after everything has been copied, so `value` may point into it.
    std::free(*block);
    *block = longer;
    return TRUE;
}

HPOINTER winhShowWaitPointer()
{
    const HPOINTER previous = WinQueryPointer();
    WinSetPointer(WinQuerySysPointer(SPTR_WAIT));
    // The caller needs this pointer to restore the old one after the work.
    return previous;
}

ULONG winhDrawWrappedText(HPS space, RECTL* rectangle, PCSZ text, ULONG flags)
{
    if (!rectangle || !text)
        return 0;
    const LONG lineHeight = gpihLineHeight(space, text);
    RECTL room = *rectangle;
    // The box starts inside out, its left edge at the room's right and the reverse, so that the
    // first line drawn sets both.
    RECTL box{room.xRight, 0, room.xLeft, room.yTop};
    ULONG lines = 0;
    // Starts at 1 only to let the loop begin; a pass that draws no characters ends it.
    LONG drawn = 1;
    for (std::string_view rest = text; !rest.empty() && drawn > 0; ++lines) {
        RECTL line = room;
        drawn = WinDrawText(space, rest, &line, 0, 0, flags | DT_WORDBREAK | DT_TEXTATTRS);
        // The clamp keeps an error value or too large a count from cutting beyond the rest of the
        // text.
        rest.remove_prefix(std::clamp<std::size_t>(std::max(drawn, 0), 0, rest.size()));
        box.xLeft = std::min(box.xLeft, line.xLeft);
        box.xRight = std::max(box.xRight, line.xRight);
        // Each line leaves less room for the next: from a top of 100 with lines of 20, three lines
        // give a bottom of 40.
        room.yTop -= lineHeight;
    }
    box.yBottom = room.yTop;
    *rectangle = box;
    return lines;
}
