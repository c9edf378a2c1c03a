#pragma once
/// The pages that edit a package's repeatable elements. They work alike; an ElementForm holds what differs.

#include "builder/gui/notebooks.h"

#include <functional>
#include <vector>

/// Ties controls of a page to a part of its element. Each of the three may be empty.
struct ElementField {
    std::function<void(HWND page)> prepare;
    /// Without an element the controls are emptied.
    std::function<void(HWND page, const SCQuotedAttr* element)> show;
    std::function<void(HWND page, SCQuotedAttr& element)> store;
};

/// The way to one of the package's lists.
struct ElementList {
    /// For id 0, a new element.
    SCQuotedAttr* (*getOrAdd)(SCPckTag& package, USHORT id);
    /// Returns the number of elements left.
    USHORT (*remove)(SCPckTag& package, USHORT id);
};

struct ElementForm {
    ULONG page;
    ULONG listBox;
    ULONG addButton;
    ULONG removeButton;
    ULONG fillRequest;
    ULONG showMessage;
    ElementList list;
    std::vector<ElementField> fields;
};

/// `page` must be the id of an element page.
const ElementForm& elementForm(ULONG page);

/// The list box has the element with id n at position n - 1.
class ElementPage {
public:
    ElementPage(HWND hwnd, const NOTEBOOKPARAM& parameter);
    bool handle(ULONG msg, MPARAM mp1, MPARAM mp2);

protected:
    void select();
    void startAfresh();

    HWND m_hwnd;

private:
    void show(const SCQuotedAttr* element) const;
    void addOrReplace();
    void remove();
    MRESULT sendToList(ULONG msg, MPARAM mp1, MPARAM mp2 = 0) const;

    const ElementForm& m_form;
    SCPckTag& m_package;
    /// 0 for none.
    USHORT m_selectedId = 0;
};
