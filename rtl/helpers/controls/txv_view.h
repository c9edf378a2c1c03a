#pragma once
/// The state behind a text view window.

#include "rtl/helpers/controls/txv_document.h"

namespace txv {

/// A presentation space on a device context, which it closes in the end.
class DeviceSpace {
public:
    explicit DeviceSpace(HDC context) : m_context(context), m_space(GpiCreatePS(context)) {}
    DeviceSpace(const DeviceSpace&) = delete;
    ~DeviceSpace()
    {
        GpiDestroyPS(m_space);
        DevCloseDC(m_context);
    }

    operator HPS() const { return m_space; }

private:
    const HDC m_context;
    const HPS m_space;
};

/// Each public function that returns MRESULT answers a message.
class View {
public:
    View(HWND hwnd, const TXVCDATA* data, SIZEL size);

    const Document& document() const { return m_document; }

    MRESULT setParameters(const WNDPARAMS& parameters);
    MRESULT followPresParam(ULONG id);
    MRESULT followPosition(const SWP& position);
    MRESULT queryFormat(TXVFORMAT* format) const;
    MRESULT setFormat(const TXVFORMAT* format);
    MRESULT setWordWrap(bool wrap);
    MRESULT queryData(TXVCDATA* data) const;
    MRESULT setData(const TXVCDATA* data);

    MRESULT paint();
    MRESULT showFocus(bool focused) const;

    MRESULT scroll(ULONG msg, MPARAM mp2);
    MRESULT jumpToAnchor(PCSZ name);
    /// FALSE for a key that does not scroll.
    MRESULT takeKey(const os2::Key& key) const;
    MRESULT setPointer() const;
    MRESULT pressButton(POINTL point);
    MRESULT releaseButton();

private:
    /// One of the two directions in which the text scrolls.
    struct Axis {
        const ULONG barStyle;
        const ULONG autoHideStyle;
        HWND bar = NULLHANDLE;
        bool shown = false;
        LONG offset = 0;
    };

    bool hasStyle(ULONG style) const { return m_data.flStyle & style; }
    bool isVertical(const Axis& axis) const { return &axis == &m_vertical; }
    LONG visibleExtent(const Axis& axis) const;
    LONG totalExtent(const Axis& axis) const;

    void createBar(Axis& axis, USHORT id, ULONG style);
    void readColorsAndFont();
    void arrange();
    void measure();
    void layOut();
    bool updateBar(Axis& axis, bool mayToggle);
    void drawFocusFrame(HPS hps, bool focused) const;
    void highlight(std::span<const Entry> link);

    const HWND m_hwnd;
    const DeviceSpace m_space;
    Document m_document;
    TXVCDATA m_data{};
    LONG m_background = 0;
    LONG m_foreground = 0;

    SIZEL m_size;
    /// What the scroll bars leave of the window, and what the borders leave of that.
    RECTL m_viewArea{};
    RECTL m_textArea{};
    Axis m_vertical{TXVS_VSCROLL, TXVS_AUTOVHIDE};
    Axis m_horizontal{TXVS_HSCROLL, TXVS_AUTOHHIDE};

    bool m_painted = false;
    /// The font has changed since the words were measured.
    bool m_measureDue = false;
    USHORT m_pressedLink = 0;
    std::span<const Entry> m_highlighted;
};

} // namespace txv
