/*
 * Wraps a QLineEdit as the entry field control: messages set its limit and selection, and the
 * owner hears of changed text and lost focus.
 */
#include "platform/pm/controls/editing.h"

#include <os2/controls.h>

#include <QLineEdit>

namespace os2::pm {
namespace {

class EntryField : public ReportsFocus<WidgetControl<QLineEdit>, NotReported, EN_KILLFOCUS> {
public:
    using ReportsFocus::ReportsFocus;

    QWidget* createWidget(const CREATESTRUCT& creation) override
    {
        const ULONG style = creation.flStyle;
        auto* line = new QLineEdit;
        prepareLine(*line, window());
        line->setReadOnly(style & ES_READONLY);
        // textChanged also fires for text set by the program, so the owner gets EN_CHANGE for that
        // too, unless setLineText() finds the text unchanged.
        QObject::connect(line, &QLineEdit::textChanged, [this] { window().notifyOwner(EN_CHANGE, window().handle()); });
        return line;
    }

    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM) override
    {
        switch (msg) {
        case EM_SETTEXTLIMIT: return setLineLimit(widget(), mp1);
        case EM_SETSEL: return select(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        default: return std::nullopt;
        }
    }

    void showText(const std::string& text) override { setLineText(widget(), window().toQt(text)); }
    std::optional<std::string> editedText() const override { return window().fromQt(widget().text()); }
    ULONG dialogCode() const override { return DLGC_ENTRYFIELD; }

private:
    // Both ends are cut to the text. With 5 characters, anchor 2 and cursor 9 select 3 characters
    // from 2. A cursor before the anchor gives a negative length, which Qt selects backwards.
    BOOL select(int anchor, int cursor)
    {
        const auto length = static_cast<int>(widget().text().size());
        anchor = std::min(anchor, length);
        widget().setSelection(anchor, std::min(cursor, length) - anchor);
        return TRUE;
    }
};

const ControlClass<EntryField> entryFieldClass(WC_ENTRYFIELD);

} // namespace
} // namespace os2::pm
