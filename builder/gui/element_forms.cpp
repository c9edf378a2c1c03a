/*
 * Describes in one table how the notebook pages for repeatable package entries show, store, add
 * and remove an element. makeForms() builds each row from a list accessor and a set of fields,
 * whose functions carry a value between a control and the element. Rows handle elements as
 * SCQuotedAttr, and the fields cast back to the real class, so the list and the fields of a row
 * must fit together. Show functions also receive null, for no element, and then empty their
 * controls. elementForm() hands out the row for a page.
 */
#include "builder/gui/config_sys_page.h"
#include "builder/gui/notebook_pages.h"
#include "builder/gui/object_thread.h"
#include "builder/gui/page_support.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/winh.h"

namespace {

// Offered in the location box as suggestions; what is stored is the text of the field, whether it
// stands here or not.
constexpr PCSZ Locations[] = {"<WP_NOWHERE>", "<WP_DESKTOP>", "<WP_OS2SYS>",  "<WP_TEMPS>", "<WP_CONFIG>", "<WP_START>",
                              "<WP_INFO>",    "<WP_DRIVERS>", "<WP_PROMPTS>", "<WP_TOOLS>", "<WP_GAMES>"};
// Beginnings of a setup string; the value follows the equals sign.
constexpr PCSZ SetupKeywords[] = {"EXENAME=", "OBJECTID="};

constexpr Choice<SCContext> ContextButtons[] = {
    {id::ExecuteConfigSys, SCContext::ConfigSys},
    {id::ExecuteRegisterClass, SCContext::RegisterClass},
    {id::ExecuteCreateObject, SCContext::CreateObject},
};

// Reaches one class of element within a package through the common base, so that a page needs no
// knowledge of the class. There is one instance for each Element.
template <class Element>
constexpr ElementList listOf{
    // Id 0 asks for a new element and any other id for an existing one, so no element may have the
    // id 0.
    [](SCPckTag& package, USHORT id) -> SCQuotedAttr* {
        return id == 0 ? package.list<Element>().add() : package.list<Element>().get(id);
    },
    [](SCPckTag& package, USHORT id) {
        package.list<Element>().removeById(id);
        // Tells the caller how many elements are left after the removal.
        return package.list<Element>().count();
    },
};

/// A field whose functions take the element by its own class.
template <class Element>
ElementField fieldOf(auto show, auto store)
{
    // The casts are unchecked: an element of another class would be misread. A null pointer stays
    // null, so show must test for it, while store takes a reference and needs a real element. The
    // leading nullptr leaves the prepare step empty.
    return {nullptr, [=](HWND page, const SCQuotedAttr* element) { show(page, static_cast<const Element*>(element)); },
            [=](HWND page, SCQuotedAttr& element) { store(page, static_cast<Element&>(element)); }};
}

// Element is deduced from the getter and is the class that declares it. That may be a base of the
// class in the list, as with the getters of Profile, which serve both profile pages.
template <class Element, class Text>
ElementField text(ULONG id, ULONG limit, Text (Element::*get)() const, auto set)
{
    auto field = fieldOf<Element>(
        [=](HWND page, const Element* element) { WinSetDlgItemText(page, id, element ? (element->*get)() : ""); },
        [=](HWND page, Element& element) { (element.*set)(WinQueryDlgItemText(page, id).c_str()); });
    // Limits the typing to what the caller names for the attribute, so that the field cannot hold
    // more than that.
    field.prepare = [=](HWND page) { entrySetTextLimit(page, id, limit); };
    return field;
}

template <class Element>
ElementField number(ULONG id, USHORT (Element::*get)() const, auto set)
{
    return fieldOf<Element>(
        [=](HWND page, const Element* element) {
            // Without an element the field is empty and does not show a 0, which could be taken
            // for a stored number.
            WinSetDlgItemText(page, id, element ? std::to_string((element->*get)()) : "");
        },
        [=](HWND page, Element& element) { (element.*set)(numberIn(page, id)); });
}

ElementField contextButtons()
{
    return fieldOf<SCExecuteAttr>(
        [](HWND page, const SCExecuteAttr* element) {
            // None appears in no row of ContextButtons, so it stands for no choice when there is
            // no element.
            showChoice(page, ContextButtons, element ? element->getContext() : SCContext::None);
        },
        [](HWND page, SCExecuteAttr& element) { element.setContext(checkedChoice(page, ContextButtons)); });
}

ElementField replaceBox()
{
    return fieldOf<SCCreateObjectAttr>(
        [](HWND page, const SCCreateObjectAttr* element) {
            // Without an element the expression ends at the null test, and the box is shown
            // unchecked.
            WinCheckButton(page, id::ObjectReplace, element && element->getReplace());
        },
        [](HWND page, SCCreateObjectAttr& element) {
            element.setReplace(WinQueryButtonCheckstate(page, id::ObjectReplace));
        });
}

void fillObjectChoices(HWND page)
{
    // LIT_END appends, so the items appear in the order of the tables. The message is sent, so the
    // string has to last only for the call.
    const auto offer = [=](ULONG box, PCSZ item) {
        WinSendDlgItemMsg(page, box, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(item));
    };
    for (const PCSZ location : Locations)
        offer(id::ObjectLocation, location);
    for (const PCSZ keyword : SetupKeywords)
        offer(id::ObjectSetup, keyword);
    // Holds the list for the length of the loop, which follows pNext up to null. An empty list
    // simply adds no classes.
    const heap::Block<OBJCLASS> classes(winhQueryWPSClassList());
    for (const OBJCLASS* each = classes.get(); each; each = each->pNext)
        offer(id::ObjectClass, each->pszClassName);
}

// Takes the id as the position in the list, counted from 1. Of three elements, 1 can only move
// down, 3 only up and 2 both ways; a single element, or none, disables both buttons. The object
// form uses this as the show function of a field that has no store function.
void enableUpAndDown(HWND page, const SCQuotedAttr* element)
{
    // Asks the list box, not the package, so the list must already be filled when this runs.
    const MRESULT count = WinSendDlgItemMsg(page, id::ObjectList, LM_QUERYITEMCOUNT);
    WinEnableControl(page, id::ObjectUp, element && element->getId() > 1);
    WinEnableControl(page, id::ObjectDown, element && element->getId() < count);
}

// Each row names the page, its list and its two buttons, the message that fills the list, the
// member of PGM_SHOWSELECTED, the accessor and the fields. The rows for registering and for
// replacing a class share the member Class. The order of the rows is free, because elementForm()
// searches by page id.
std::vector<ElementForm> makeForms()
{
    using ConfigSys = SCConfigSysAttr;
    using Object = SCCreateObjectAttr;
    using Register = SCRegisterClassAttr;
    using Replace = SCReplaceClassAttr;
    using Requires = SCRequiresAttr;
    using Profile = SCProfileAttr;
    using Write = SCWriteProfileAttr;
    // clang-format off
    return {
        {id::ConfigSysPage, id::ConfigSysList, id::ConfigSysAdd, id::ConfigSysRemove,
         OWM_FILLCONFIGSYS, PGM_SHOWSELECTED::ConfigSys, listOf<ConfigSys>, {
            text(id::ConfigSysStatement, limit::Statement, &ConfigSys::getStatement, &ConfigSys::setStatement),
            text(id::ConfigSysSearch, limit::Statement, &ConfigSys::getSearchText, &ConfigSys::setSearchText),
            fieldOf<ConfigSys>(showModifiers, storeModifiers)}},
        {id::ObjectPage, id::ObjectList, id::ObjectAdd, id::ObjectRemove,
         OWM_FILLCREATEOBJECT, PGM_SHOWSELECTED::CreateObject, listOf<Object>, {
            text(id::ObjectClass, limit::Text, &Object::getClassName, &Object::setClassName),
            text(id::ObjectTitle, limit::Text, &Object::getTitle, &Object::setTitle),
            text(id::ObjectLocation, limit::Path, &Object::getLocation, &Object::setLocation),
            text(id::ObjectSetup, limit::Text, &Object::getSetupString, &Object::setSetupString),
            replaceBox(),
            {fillObjectChoices, enableUpAndDown}}},
        {id::RegisterPage, id::RegisterList, id::RegisterAdd, id::RegisterRemove,
         OWM_FILLREGISTERCLASS, PGM_SHOWSELECTED::Class, listOf<Register>, {
            text(id::RegisterClass, limit::Text, &Register::getClassName, &Register::setClassName),
            text(id::RegisterModule, limit::Path, &Register::getModule, &Register::setModule)}},
        {id::ReplacePage, id::ReplaceList, id::ReplaceAdd, id::ReplaceRemove,
         OWM_FILLREPLACECLASS, PGM_SHOWSELECTED::Class, listOf<Replace>, {
            text(id::ReplaceOldClass, limit::Text, &Replace::getOldClass, &Replace::setOldClass),
            text(id::ReplaceNewClass, limit::Text, &Replace::getNewClass, &Replace::setNewClass)}},
        {id::RequiresPage, id::RequiresList, id::RequiresAdd, id::RequiresRemove,
         OWM_FILLREQUIRES, PGM_SHOWSELECTED::Requires, listOf<Requires>, {
            text(id::RequiresVendor, limit::Vendor, &Requires::getVendor, &Requires::setVendor),
            text(id::RequiresApplication, limit::Application, &Requires::getApplication, &Requires::setApplication),
            text(id::RequiresPackage, limit::Package, &Requires::getPackage, &Requires::setPackage),
            number(id::RequiresMajor, &Requires::getMajor, &Requires::setMajor),
            number(id::RequiresMinor, &Requires::getMinor, &Requires::setMinor)}},
        {id::ExecutePage, id::ExecuteList, id::ExecuteAdd, id::ExecuteRemove,
         OWM_FILLEXECUTE, PGM_SHOWSELECTED::Execute, listOf<SCExecuteAttr>, {
            text(id::ExecuteProgram, limit::Path, &SCExecuteAttr::getProgram, &SCExecuteAttr::setProgram),
            contextButtons()}},
        {id::ClearProfilePage, id::ClearProfileList, id::ClearProfileAdd, id::ClearProfileRemove,
         OWM_FILLCLEARPROFILE, PGM_SHOWSELECTED::ClearProfile, listOf<SCClearProfileAttr>, {
            text(id::ClearProfileName, limit::Path, &Profile::getProfile, &Profile::setProfile),
            text(id::ClearProfileApplication, limit::Text, &Profile::getApplication, &Profile::setApplication),
            text(id::ClearProfileKey, limit::Text, &Profile::getKey, &Profile::setKey)}},
        {id::WriteProfilePage, id::WriteProfileList, id::WriteProfileAdd, id::WriteProfileRemove,
         OWM_FILLWRITEPROFILE, PGM_SHOWSELECTED::WriteProfile, listOf<Write>, {
            text(id::WriteProfileName, limit::Path, &Profile::getProfile, &Profile::setProfile),
            text(id::WriteProfileApplication, limit::Text, &Profile::getApplication, &Profile::setApplication),
            text(id::WriteProfileKey, limit::Text, &Profile::getKey, &Profile::setKey),
            text(id::WriteProfileValue, limit::Text, &Write::getValue, &Write::setValue)}},
    };
    // clang-format on
}

} // namespace

const ElementForm& elementForm(ULONG page)
{
    // Built by the first call and kept until the program ends, so the returned references stay
    // valid.
    static const std::vector<ElementForm> forms = makeForms();
    // The result of the search is used without a test, so the page must be one of the eight in the
    // table.
    return *std::ranges::find(forms, page, &ElementForm::page);
}
