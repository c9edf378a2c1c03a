/*
 * Selects fonts and measures, breaks and draws text. The space's FontSet supplies the current
 * font, and the same font object serves for measuring and for drawing. GpiCharStringPos writes at
 * the current position and moves it on. WinDrawText fits one line into a rectangle and tells how
 * much text it used, so that the caller can go on with the rest. Both end in drawText().
 */
#include "platform/pm/graphics/display.h"
#include "platform/pm/graphics/qt_forms.h"
#include "platform/pm/graphics/space.h"
#include "platform/pm/window.h"

#include <cstring>

using namespace os2::pm;

namespace {

constexpr qreal PointsPerInch = 72;

bool drawText(Space& space, POINTL start, std::string_view text, const QColor& color, ULONG options, const RECTL* limit)
{
    SizedFont& font = space.fonts.current();
    const auto drawing = [&](QPainter& painter, LONG height) {
        // The start is the left end of the baseline, with y upwards: in a height of 100, a y of 20
        // becomes 80.
        const QPointF origin(start.x, qreal(height) - start.y);
        painter.setFont(font.font());
        painter.setPen(color);
        painter.drawText(origin, font.shown(text));
        // Qt's own lines end with the glyphs, which would leave gaps between words that are drawn one by one.
        for (const ULONG line : {CHS_UNDERSCORE, CHS_STRIKEOUT})
            if (options & line)
                painter.fillRect(QRectF(font.lineOf(text, line)).translated(origin), color);
    };
    return space.draw(drawing, limit);
}

struct Line {
    std::string_view text;
    /// With the blanks and the line end that follow it.
    std::size_t taken;
};

/// A word that is wider than the line is broken where the line is full.
Line firstLine(std::string_view text, SizedFont& font, std::optional<LONG> room)
{
    std::size_t end = 0;
    std::size_t lastWordEnd = 0;
    qreal width = 0;
    for (; end < text.size() && text[end] != '\r' && text[end] != '\n'; ++end) {
        width += font.advance(text[end]);
        // Only the first blank after a word counts, so a line that is broken here carries no
        // blanks at its end.
        if (text[end] == ' ' && end > 0 && text[end - 1] != ' ')
            lastWordEnd = end;
        // Blanks may hang over the edge. The half pixel allows for rounding in the sum of
        // fractional advances. The first character is accepted at any width, so that a caller who
        // loops always gets ahead.
        if (room && text[end] != ' ' && end > 0 && width >= *room + 0.5) {
            end = lastWordEnd > 0 ? lastWordEnd : end;
            // If "two" does not fit in "one two", the text is "one" and 4 characters are taken,
            // the blank included. The character that did not fit is no blank, so the search always
            // finds one.
            return {text.substr(0, end), text.find_first_not_of(' ', end)};
        }
    }
    // The comparison counts as 1 for a lone line end and 0 at the end of the text. For "ab\r\ncd",
    // the text is "ab" and 4 are taken.
    const std::size_t lineEnd = text.substr(end).starts_with("\r\n") ? 2 : end < text.size();
    return {text.substr(0, end), end + lineEnd};
}

RECTL aligned(SIZEL size, const RECTL& area, ULONG flags)
{
    const LONG spareX = area.width() - size.cx;
    const LONG spareY = area.height() - size.cy;
    const LONG x = flags & DT_CENTER ? spareX / 2 : flags & DT_RIGHT ? spareX : 0;
    // As y grows upwards, the top is reached by adding all the spare height: a text 12 high in an
    // area of 20 starts 8 above the bottom, or 4 when centred.
    const LONG y = flags & DT_VCENTER ? spareY / 2 : spareY;
    return RECTL{0, 0, size.cx, size.cy}.moved(area.xLeft + x, area.yBottom + y);
}

} // namespace

std::vector<FONTMETRICS> GpiQueryFonts(HPS space, LONG points)
{
    std::vector<FONTMETRICS> fonts;
    if (findSpace(space))
        for (const Face& face : allFaces())
            fonts.push_back(SizedFont(face.font(points), os2::CodePage::system()).metrics(face));
    return fonts;
}

BOOL GpiCreateLogFont(HPS handle, LONG id, const FATTRS& attributes)
{
    // The cast turns a negative number into a huge one, so this check refuses it too. Matches
    // count from 1; 0 asks for the face by name.
    if (ULONG(attributes.lMatch) > allFaces().size())
        return FALSE;
    Face face = attributes.lMatch ? allFaces()[attributes.lMatch - 1]
                                  : Face::named({attributes.szFacename, strnlen(attributes.szFacename, FACESIZE)});
    // The flags can only add bold or italic; a face that is bold already stays so.
    face.bold |= bool(attributes.fsSelection & FATTR_SEL_BOLD);
    face.italic |= bool(attributes.fsSelection & FATTR_SEL_ITALIC);
    return withSpace(handle, [&](Space& space) { return space.fonts.create(id, face); });
}

BOOL GpiDeleteSetId(HPS handle, LONG id)
{
    return withSpace(handle, [&](Space& space) { return space.fonts.remove(id); });
}

BOOL GpiQuerySetIds(HPS handle, std::vector<LONG>* ids)
{
    return withSpace(handle, [&](Space& space) { *ids = space.fonts.ids(); });
}

BOOL GpiSetCharSet(HPS handle, LONG id)
{
    return withSpace(handle, [&](Space& space) { return space.fonts.select(id); });
}

BOOL GpiSetCharBox(HPS handle, SIZEF box)
{
    // The height alone sets the size: 16 pixels at 96 per inch are 12 points.
    const qreal points = qreal(box.cy) / FixedOne * PointsPerInch / display().pixelsPerInch;
    return box.cy > 0 && withSpace(handle, [&](Space& space) { space.fonts.setPoints(points); });
}

BOOL GpiQueryFontMetrics(HPS handle, FONTMETRICS* metrics)
{
    return withSpace(handle,
                     [&](Space& space) { *metrics = space.fonts.current().metrics(space.fonts.currentFace()); });
}

BOOL GpiQueryTextBox(HPS handle, std::string_view text, RECTL* box)
{
    return withSpace(handle, [&](Space& space) {
        // The box is relative to the start of the baseline, so its bottom is negative by the
        // descender.
        SizedFont& font = space.fonts.current();
        *box = {0, -font.descender(), font.width(text), font.ascender()};
    });
}

BOOL GpiCharStringPos(HPS handle, const RECTL* clip, ULONG options, std::string_view text)
{
    return withSpace(handle, [&](Space& space) {
        const POINTL start = space.position;
        // The sum is made in 64 bits and capped, as a long text far to the right could overflow a
        // LONG. The position moves even if drawing fails; the text still begins at the saved
        // start.
        space.position.x = LONG(std::min<qint64>(qint64(start.x) + space.fonts.current().width(text), INT32_MAX));
        return drawText(space, start, text, colorOf(space.color), options, options & CHS_CLIP ? clip : nullptr);
    });
}

BOOL GpiCharString(HPS space, std::string_view text)
{
    return GpiCharStringPos(space, nullptr, 0, text);
}

LONG WinDrawText(HPS handle, std::string_view text, RECTL* rectangle, LONG foreground, LONG background, ULONG flags)
{
    const auto space = findSpace(handle);
    if (!space)
        return 0;
    SizedFont& font = space->fonts.current();
    // Without DT_WORDBREAK the line ends only at a line end, however wide it gets.
    const Line line = firstLine(text, font, flags & DT_WORDBREAK ? std::optional(rectangle->width()) : std::nullopt);
    const RECTL box = aligned({font.width(line.text), font.ascender() + font.descender()}, *rectangle, flags);

    if (flags & DT_QUERYEXTENT) {
        *rectangle = box;
        return LONG(line.taken);
    }
    // Erases the whole rectangle, not just the text's box, and must come before the text.
    if (flags & DT_ERASERECT)
        WinFillRect(handle, *rectangle, flags & DT_TEXTATTRS ? space->backColor : background);
    QColor color = colorOf(flags & DT_TEXTATTRS ? space->color : foreground);
    // Half of every pixel is easier to read than every other pixel.
    if (flags & DT_HALFTONE)
        color.setAlphaF(0.5);
    // The baseline lies above the bottom of the box by the descender. Text that is larger than the
    // rectangle is cut off at its edges.
    drawText(*space, {box.xLeft, box.yBottom + font.descender()}, line.text, color, 0, rectangle);
    return LONG(line.taken);
}
