#pragma once
/// What the controls that take text or a selection have in common.

#include "platform/pm/control.h"

class QLineEdit;

namespace os2::pm {

/// A control that tells its owner when it gains or loses the focus. It does so at once, because dialogs store a
/// field's text at that moment, also when they are being dismissed.
template <class Base, USHORT Gained, USHORT Lost>
class ReportsFocus : public Base {
public:
    using Base::Base;

    MRESULT message(ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        const MRESULT result = Base::message(msg, mp1, mp2);
        const Window& window = this->window();
        if (const USHORT code = mp2 ? Gained : Lost; msg == WM_SETFOCUS && code != NotReported)
            WinSendMsg(window.owner(), WM_CONTROL, MPFROM2SHORT(window.id(), code), window.handle());
        return result;
    }
};

/// Lifts Qt's limit on the length, and refuses characters that the window's code page would turn into '?'.
void prepareLine(QLineEdit& line, const Window& window);
/// Shows a new text from its beginning. The same text again leaves the cursor alone.
void setLineText(QLineEdit& line, const QString& text);
/// EM_SETTEXTLIMIT
bool setLineLimit(QLineEdit& line, MPARAM limit);

/// The text in a message's parameter; null is the empty one.
inline std::string_view textFrom(MPARAM mp)
{
    return mp ? pointerFrom<const char>(mp) : "";
}

/// Puts the text into the std::string that the parameter points to, if any, and returns its length.
inline MRESULT answerText(const std::string& text, MPARAM target)
{
    if (target)
        *pointerFrom<std::string>(target) = text;
    return text.size();
}

} // namespace os2::pm
