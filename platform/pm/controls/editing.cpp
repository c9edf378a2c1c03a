/*
 * Sets up and changes Qt line edits for the controls that take text, keeping them to the window's
 * code page and to a limit set by message.
 */
#include "platform/pm/controls/editing.h"

#include <QLineEdit>
#include <QValidator>

#include <limits>

namespace os2::pm {
namespace {

constexpr int NoLimit = std::numeric_limits<int>::max();

class CodePageValidator : public QValidator {
public:
    CodePageValidator(QObject* parent, const Window& window) : QValidator(parent), m_window(window) {}

    State validate(QString& text, int&) const override
    {
        // A character that the code page lacks does not survive the way there and back, so the
        // edit is refused.
        return m_window.toQt(m_window.fromQt(text)) == text ? Acceptable : Invalid;
    }

private:
    const Window& m_window;
};

} // namespace

void prepareLine(QLineEdit& line, const Window& window)
{
    line.setMaxLength(NoLimit);
    line.setValidator(new CodePageValidator(&line, window));
}

void setLineText(QLineEdit& line, const QString& text)
{
    if (text == line.text())
        return;
    line.setText(text);
    line.setCursorPosition(0);
}

bool setLineLimit(QLineEdit& line, MPARAM limit)
{
    // A limit below the present length is refused, as Qt would cut the text.
    if (static_cast<MPARAM>(line.text().size()) > limit)
        return false;
    // Setting the maximum length can move the cursor.
    const int cursor = line.cursorPosition();
    line.setMaxLength(static_cast<int>(std::min<MPARAM>(limit, NoLimit)));
    line.setCursorPosition(cursor);
    return true;
}

} // namespace os2::pm
