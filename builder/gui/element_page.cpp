/*
 * Drives a notebook page that pairs a list box with entry fields for one kind of package element;
 * the window id of the page chooses the form. The object thread fills the list, a click on a row
 * records its id and shows its element, and Add and Remove change package and list box together.
 * The selected id links these steps: with 0, Add creates an element, otherwise it overwrites the
 * selected one.
 */
#include "builder/gui/element_page.h"

#include "builder/gui/notebook_pages.h"
#include "builder/gui/object_thread.h"
#include "builder/gui/page_support.h"

ElementPage::ElementPage(HWND hwnd, const NOTEBOOKPARAM& parameter)
    : m_hwnd(hwnd), m_form(elementForm(WinQueryWindowUShort(hwnd, QWS_ID))),
      m_package(*std::get<SCPckTag*>(parameter.edited))
{
    for (const ElementField& field : m_form.fields)
        if (field.prepare)
            field.prepare(hwnd);
    postRequest(parameter.objectWindow, m_form.fillRequest, {hwnd, WinWindowFromID(hwnd, m_form.listBox), &m_package});
}

// The show message counts only with an element selected, since getOrAdd would add a new one for id
// 0.
bool ElementPage::handle(ULONG msg, MPARAM mp1, MPARAM)
{
    const ULONG fillReply = m_form.fillRequest + 1;
    if (msg == fillReply && mp1 != 0)
        WinEnableControl(m_hwnd, m_form.removeButton, TRUE);
    else if (msg == m_form.showMessage && m_selectedId != 0)
        show(m_form.list.getOrAdd(m_package, m_selectedId));
    else if (msg == WM_CONTROL && mp1 == MPFROM2SHORT(m_form.listBox, LN_SELECT))
        select();
    else if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == m_form.addButton)
        addOrReplace();
    else if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == m_form.removeButton)
        remove();
    else
        return false;
    return true;
}

MRESULT ElementPage::sendToList(ULONG msg, MPARAM mp1, MPARAM mp2) const
{
    return WinSendDlgItemMsg(m_hwnd, m_form.listBox, msg, mp1, mp2);
}

void ElementPage::select()
{
    // LIT_NONE is -1, so no selection becomes id 0, while position 2 becomes id 3.
    static_assert(LIT_NONE + 1 == 0);
    m_selectedId = LONGFROMMP(sendToList(LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST))) + 1;
    WinSendMsg(m_hwnd, m_form.showMessage);
}

void ElementPage::show(const SCQuotedAttr* element) const
{
    for (const ElementField& field : m_form.fields)
        if (field.show)
            field.show(m_hwnd, element);
}

void ElementPage::startAfresh()
{
    sendToList(LM_SELECTITEM, MPFROMLONG(LIT_NONE));
    m_selectedId = 0;
    show(nullptr);
}

void ElementPage::addOrReplace()
{
    SCQuotedAttr* element = m_form.list.getOrAdd(m_package, m_selectedId);
    if (!element)
        return;
    for (const ElementField& field : m_form.fields)
        if (field.store)
            field.store(m_hwnd, *element);

    // Id 4 belongs at position 3. A changed element's old row goes first, so that the new text
    // takes its place and later rows stay where they were.
    const MPARAM position = element->getId() - 1;
    if (m_selectedId != 0)
        sendToList(LM_DELETEITEM, position);
    sendToList(LM_INSERTITEM, position, MPFROMP(element->write(false).c_str()));
    WinEnableControl(m_hwnd, m_form.removeButton, TRUE);
    startAfresh();
}

void ElementPage::remove()
{
    // With id 0 there is no row to delete, but the count of elements left still sets the button.
    const USHORT id = m_selectedId;
    const USHORT left = m_form.list.remove(m_package, id);
    if (id != 0) {
        sendToList(LM_DELETEITEM, id - 1);
        startAfresh();
    }
    WinEnableControl(m_hwnd, m_form.removeButton, left != 0);
}

MRESULT fnwpElementPage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return dispatchTo<ElementPage>(hwnd, msg, mp1, mp2);
}
