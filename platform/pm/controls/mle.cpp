/*
 * Runs the multi-line entry field on a QPlainTextEdit. Text positions are offsets into the Qt
 * document, and range() turns a pair of them into a cursor that the other methods read or edit
 * through. Import and export move text by way of a buffer that MLM_SETIMPORTEXPORT sets
 * beforehand. The control only refers to that buffer, so the program must keep it alive for as
 * long as it imports or exports.
 */
#include "platform/pm/controls/editing.h"

#include <os2/controls.h>

#include <QPlainTextEdit>

#include <span>

namespace os2::pm {
namespace {

Qt::ScrollBarPolicy barPolicy(bool wanted)
{
    return wanted ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

class Mle : public ReportsFocus<WidgetControl<QPlainTextEdit>, NotReported, MLN_KILLFOCUS> {
public:
    using ReportsFocus::ReportsFocus;

    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        constexpr int TabColumns = 8;
        const ULONG style = creation.flStyle;
        auto* edit = new QPlainTextEdit;
        edit->setLineWrapMode(style & MLS_WORDWRAP ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        edit->setFrameShape(style & MLS_BORDER ? QFrame::StyledPanel : QFrame::NoFrame);
        edit->setVerticalScrollBarPolicy(barPolicy(style & MLS_VSCROLL));
        edit->setHorizontalScrollBarPolicy(barPolicy(style & MLS_HSCROLL));
        edit->setReadOnly(style & MLS_READONLY);
        edit->setUndoRedoEnabled(!(style & MLS_READONLY));
        edit->setTabChangesFocus(style & (MLS_IGNORETAB | MLS_READONLY));
        edit->setTabStopDistance(TabColumns * edit->fontMetrics().horizontalAdvance(' '));
        return edit;
    }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        switch (msg) {
        case MLM_QUERYTEXTLENGTH: return length();
        case MLM_INSERT: return insert(textFrom(mp1));
        case MLM_SETSEL: widget().setTextCursor(range(LONGFROMMP(mp1), LONGFROMMP(mp2))); return TRUE;
        case MLM_CLEAR: return clear();
        // A null buffer gets the size 0, so that later imports and exports move nothing.
        case MLM_SETIMPORTEXPORT: m_buffer = {pointerFrom<char>(mp1), mp1 ? mp2 : 0}; return TRUE;
        case MLM_IMPORT: return mp1 ? importText(*pointerFrom<IPT>(mp1), mp2) : 0;
        case MLM_EXPORT: return mp1 && mp2 ? exportText(*pointerFrom<IPT>(mp1), *pointerFrom<ULONG>(mp2)) : 0;
        default: return std::nullopt;
        }
    }

    void showText(const std::string& text) override { widget().setPlainText(window().toQt(text)); }
    std::optional<std::string> editedText() const override { return textOf(range(0, length())); }
    ULONG dialogCode() const override { return DLGC_ENTRYFIELD; }

private:
    // Qt counts the end of the last paragraph as a character, so an empty document has 1 and a
    // length of 0.
    int length() const { return widget().document()->characterCount() - 1; }

    // A negative point stands for the cursor, and one past the end is brought back to it: in a
    // text of 5 characters, 9 becomes 5.
    int position(IPT point) const { return point < 0 ? widget().textCursor().position() : std::min(point, length()); }

    QTextCursor range(IPT anchor, IPT end) const
    {
        QTextCursor cursor(widget().document());
        cursor.setPosition(position(anchor));
        cursor.setPosition(position(end), QTextCursor::KeepAnchor);
        return cursor;
    }

    // toPlainText() would turn no-break spaces into blanks.
    std::string textOf(const QTextCursor& cursor) const
    {
        // Qt gives the line ends of a selection as Unicode separators, which are turned back into
        // newlines before the conversion.
        return window().fromQt(
            cursor.selectedText().replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n'));
    }

    int insertAt(QTextCursor& cursor, std::string_view text)
    {
        // Inserting replaces the selection, so the count starts where that began. It is in
        // positions of the document, not in bytes of the text passed in.
        const int start = cursor.selectionStart();
        cursor.insertText(window().toQt(text));
        return cursor.position() - start;
    }

    int insert(std::string_view text)
    {
        // A read-only text grows at its end, wherever the cursor is. Otherwise the selection is
        // replaced.
        QTextCursor cursor = widget().isReadOnly() ? range(length(), length()) : widget().textCursor();
        const int added = insertAt(cursor, text);
        widget().setTextCursor(cursor);
        return added;
    }

    int clear()
    {
        QTextCursor cursor = widget().textCursor();
        const int removed = cursor.selectionEnd() - cursor.selectionStart();
        cursor.removeSelectedText();
        return removed;
    }

    int importText(IPT& point, std::size_t size)
    {
        const std::string_view bytes(m_buffer.data(), std::min(size, m_buffer.size()));
        const int shown = widget().textCursor().position();
        QTextCursor cursor = range(point, point);
        // Qt pushes a cursor that stands at the point of insertion behind the new text. Such a
        // cursor is put back below; one elsewhere is left to Qt.
        const bool cursorStays = shown == cursor.position();
        // The text ends at the first zero byte, or with the buffer if there is none.
        const int added = insertAt(cursor, bytes.substr(0, bytes.find('\0')));
        if (cursorStays)
            widget().setTextCursor(range(shown, shown));
        // Moves the caller's point behind the import, so that the next piece follows on.
        point = cursor.position();
        return added;
    }

    std::size_t exportText(IPT& point, ULONG& wanted)
    {
        const int start = position(point);
        // The least of what is wanted, what the buffer holds and what is left. With 50 wanted, a
        // buffer of 20 and 30 left, 20 are taken; the point moves on by 20 and 30 remain wanted.
        const auto count = static_cast<int>(std::min<std::size_t>({wanted, m_buffer.size(), ULONG(length() - start)}));
        point = start + count;
        wanted -= count;
        // copy() adds no terminating zero, so the program has to go by the count returned.
        return textOf(range(start, point)).copy(m_buffer.data(), count);
    }

    std::span<char> m_buffer;
};

const ControlClass<Mle> mleClass(WC_MLE);

} // namespace
} // namespace os2::pm
