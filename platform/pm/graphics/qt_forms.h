#pragma once
/// Fonts, colours and icons in the form that widgets take them, and a way to let a program draw for a widget.

#include <os2/pointers.h>

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>

#include <optional>
#include <string_view>

namespace os2::pm {

/// The font for a name such as "9.WarpSans" or "10.Helv.Bold"; nothing when it is not a size, a period and a face.
std::optional<QFont> fontNamed(std::string_view name);
/// "9.WarpSans"
QFont dialogFont();

/// Takes 0xRRGGBB or an index.
QColor colorOf(LONG color);

/// Null for a stale handle. On the main thread only.
QIcon iconOf(HPOINTER pointer);

/// A presentation space on a transparent image of its own, for what an owner draws. Any thread may draw into it.
class ImageSpace {
public:
    ImageSpace(QSize size, const QFont& font);
    ImageSpace(const ImageSpace&) = delete;
    ~ImageSpace();

    HPS handle() const { return m_handle; }
    /// What has been drawn so far, at the screen's scale.
    QImage image() const;

private:
    HPS m_handle;
};

} // namespace os2::pm
