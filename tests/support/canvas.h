#pragma once
/// Something for a test to draw on and to read back.

#include <os2/bitmaps.h>

#include <map>
#include <string>
#include <vector>

namespace test {

constexpr LONG Red = 0xFF0000;
constexpr LONG Green = 0x00FF00;
constexpr LONG Blue = 0x0000FF;
constexpr LONG White = 0xFFFFFF;

/// Rows from the top: '.' is white, '#' black, 'R', 'G' and 'B' are the colours above, and '?' any other.
using Picture = std::vector<std::string>;

inline Picture pictureOf(HPS space)
{
    const std::map<LONG, char> letters = {{White, '.'}, {0, '#'}, {Red, 'R'}, {Green, 'G'}, {Blue, 'B'}};
    RECTL area{};
    GpiQueryPageViewport(space, &area);
    Picture picture;
    for (LONG y = area.yTop - 1; y >= 0; --y) {
        std::string& row = picture.emplace_back();
        for (LONG x = 0; x < area.xRight; ++x) {
            const auto letter = letters.find(GpiQueryPel(space, {x, y}));
            row += letter == letters.end() ? '?' : letter->second;
        }
    }
    return picture;
}

/// A presentation space on a white bitmap.
class Canvas {
public:
    Canvas(LONG cx, LONG cy) : m_bitmap(GpiCreateBitmap(cx, cy))
    {
        GpiSetBitmap(m_space, m_bitmap);
        WinFillRect(m_space, {0, 0, cx, cy}, CLR_WHITE);
    }
    Canvas(const Canvas&) = delete;
    ~Canvas()
    {
        GpiDestroyPS(m_space);
        DevCloseDC(m_context);
        GpiDeleteBitmap(m_bitmap);
    }

    operator HPS() const { return m_space; }

private:
    HDC m_context = DevOpenMemoryDC();
    HPS m_space = GpiCreatePS(m_context);
    HBITMAP m_bitmap;
};

} // namespace test
