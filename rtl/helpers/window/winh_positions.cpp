/*
 * Saves window positions to a profile and restores them, moves and sizes dialog controls along
 * with their dialog, and centers windows. A position is stored as a raw SWP, so an entry of
 * another size is treated as absent. Controls are adjusted from a cache of their first positions,
 * which the caller keeps between calls and releases by a call with null items.
 */
#include "rtl/helpers/window/winh.h"

#include <cstdlib>

namespace {

LONG restoreWord(HWND frame, LONG index)
{
    // The window word is unsigned, but a coordinate may be negative: 0xFFF6 has to come out as
    // -10, not as 65526.
    return static_cast<SHORT>(WinQueryWindowUShort(frame, index));
}

void pullOntoScreen(SWP& position)
{
    // A stored position is outside input, so the sums must not overflow.
    const auto pull = [](LONG start, LONG extent, LONG screen) {
        // Only the far edge is pulled in: start 900 with extent 300 on a screen of 1024 gives 724.
        // A window larger than the screen gets a negative start, and a negative extent counts as
        // 0.
        return std::int64_t{start} + extent > screen ? screen - std::max(extent, 0) : start;
    };
    position.x = pull(position.x, position.cx, WinQuerySysValue(SV_CXSCREEN));
    position.y = pull(position.y, position.cy, WinQuerySysValue(SV_CYSCREEN));
}

bool fillCache(HWND dialog, std::span<const WINHADJUSTITEM> items, WINHADJUSTCACHE& cache)
{
    // Zeroed memory leaves an empty entry for a control that does not exist. Entries are matched
    // to items by index, so later calls must pass the same items in the same order.
    cache.paswpControls = static_cast<SWP*>(std::calloc(items.size(), sizeof(SWP)));
    if (!cache.paswpControls)
        return false;
    WinQueryWindowPos(dialog, &cache.swpDialog);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const HWND control = WinWindowFromID(dialog, items[i].usId))
            WinQueryWindowPos(control, &cache.paswpControls[i]);
    cache.fInitialized = TRUE;
    return true;
}

bool adjust(HWND control, const SWP& initial, USHORT how, LONG dx, LONG dy)
{
    const ULONG flags =
        (how & (WINH_MOVEX | WINH_MOVEY) ? SWP_MOVE : 0) | (how & (WINH_SIZEX | WINH_SIZEY) ? SWP_SIZE : 0);
    const auto by = [how](USHORT flag, LONG change) { return how & flag ? change : 0; };
    // A missing control or an item without flags counts as unchanged. With dx 40, WINH_SIZEX turns
    // a width of 100 into 140, while WINH_MOVEX shifts x by the same 40.
    return control && flags &&
           WinSetWindowPos(control, NULLHANDLE, initial.x + by(WINH_MOVEX, dx), initial.y + by(WINH_MOVEY, dy),
                           initial.cx + by(WINH_SIZEX, dx), initial.cy + by(WINH_SIZEY, dy), flags);
}

} // namespace

BOOL winhSaveWindowPos(HWND hwnd, HINI profile, PCSZ application, PCSZ key)
{
    SWP position{};
    if (!WinQueryWindowPos(hwnd, &position))
        return FALSE;
    // The current values of a minimized or maximized window are not the ones to come back to, so
    // the frame's restore words replace them.
    if (position.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) {
        position.x = restoreWord(hwnd, QWS_XRESTORE);
        position.y = restoreWord(hwnd, QWS_YRESTORE);
        position.cx = restoreWord(hwnd, QWS_CXRESTORE);
        position.cy = restoreWord(hwnd, QWS_CYRESTORE);
    }
    return PrfWriteProfileData(profile, application, key, &position, sizeof position);
}

BOOL winhRestoreWindowPos(HWND hwnd, HINI profile, PCSZ application, PCSZ key, ULONG flags)
{
    SWP stored{};
    ULONG size = sizeof stored;
    if (!PrfQueryProfileData(profile, application, key, &stored, &size) || size != sizeof stored) {
        // Without a stored position the zeros must not be applied, so moving and sizing are masked
        // out. Other flags, such as showing the window, still take effect.
        WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, flags & ~(SWP_MOVE | SWP_SIZE));
        return FALSE;
    }
    if (flags & SWP_SIZE)
        pullOntoScreen(stored);
    else if (SWP current; WinQueryWindowPos(hwnd, &current)) {
        // The window keeps its present size here, so that size and not the stored one decides
        // whether it fits on the screen.
        stored.cx = current.cx;
        stored.cy = current.cy;
        pullOntoScreen(stored);
    }
    WinSetWindowPos(hwnd, NULLHANDLE, stored.x, stored.y, stored.cx, stored.cy, flags);
    return TRUE;
}

BOOL winhAdjustControls(HWND dialog, const WINHADJUSTITEM* items, ULONG count, const SWP* newPosition,
                        WINHADJUSTCACHE* cache)
{
    if (!cache)
        return FALSE;
    if (!items) {
        // Resetting the cache after the free allows it to be filled again later, and makes a
        // second release harmless.
        std::free(cache->paswpControls);
        *cache = {};
        return FALSE;
    }
    if ((!cache->fInitialized && !fillCache(dialog, {items, count}, *cache)) || !newPosition)
        return FALSE;

    // Measured against the first size, not the last one: a dialog that opened 400 wide and is now
    // 460 gives 60, and back at 400 it gives 0 and the first layout.
    const LONG dx = newPosition->cx - cache->swpDialog.cx;
    const LONG dy = newPosition->cy - cache->swpDialog.cy;
    bool changed = false;
    for (ULONG i = 0; i < count; ++i)
        changed |= adjust(WinWindowFromID(dialog, items[i].usId), cache->paswpControls[i], items[i].fsFlags, dx, dy);
    return changed;
}

void winhCenterWindow(HWND hwnd)
{
    RECTL parent, own;
    if (WinQueryWindowRect(WinQueryWindow(hwnd, QW_PARENT), &parent) && WinQueryWindowRect(hwnd, &own))
        WinSetWindowPos(hwnd, NULLHANDLE, (parent.width() - own.width()) / 2, (parent.height() - own.height()) / 2, 0,
                        0, SWP_MOVE);
}
