#pragma once
/// Owners for what the library's controls draw with in memory.

#include "rtl/helpers/window/gpih.h"

#include <utility>

namespace gpih {

/// Holds a handle and gives it to `Release` in the end.
template <BOOL (*Release)(LHANDLE)>
class Owned {
public:
    explicit Owned(LHANDLE handle = NULLHANDLE) : m_handle(handle) {}
    Owned(Owned&& other) noexcept : m_handle(other.release()) {}
    ~Owned() { reset(); }

    operator LHANDLE() const { return m_handle; }
    LHANDLE release() { return std::exchange(m_handle, NULLHANDLE); }
    void reset(LHANDLE handle = NULLHANDLE) { Release(std::exchange(m_handle, handle)); }

private:
    LHANDLE m_handle;
};

using Bitmap = Owned<GpiDeleteBitmap>;

/// A presentation space that draws into a bitmap, and reads from it.
class MemorySpace {
public:
    explicit MemorySpace(HBITMAP bitmap) { GpiSetBitmap(m_space, bitmap); }

    operator HPS() const { return m_space; }

private:
    Owned<DevCloseDC> m_context{DevOpenMemoryDC()};
    Owned<GpiDestroyPS> m_space{GpiCreatePS(m_context)};
};

/// A new bitmap as `draw(space, area)` leaves it; NULLHANDLE when that gives FALSE or anything else fails.
HBITMAP drawNewBitmap(SIZEL size, auto draw)
{
    Bitmap bitmap(GpiCreateBitmap(size.cx, size.cy));
    return bitmap && draw(MemorySpace(bitmap), RECTL{0, 0, size.cx, size.cy}) ? bitmap.release() : NULLHANDLE;
}

} // namespace gpih
