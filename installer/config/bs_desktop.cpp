// Desktop classes and objects.

#include "installer/config/bs_config.h"

#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/window/winh.h"

namespace {

void splitAtBar(const BSString& value, BSString& first, BSString& second)
{
    const std::size_t bar = value.find('|');
    if (bar == value.npos)
        throw BSConfigExcpt(cfg::BadClassValue, value);
    first = trimRight(value.substr(0, bar));
    second = trimLeft(value.substr(bar + 1));
}

/// Takes the text before the next bar off the front, with the bar; false when there is none.
bool takeField(std::string_view& text, BSString& field)
{
    const std::size_t bar = text.find('|');
    field = text.substr(0, bar);
    text = bar == text.npos ? "" : text.substr(bar + 1);
    return bar != text.npos;
}

/// The id that a setup string gives, with its angle brackets; empty when there is none.
std::string_view objectIdOf(std::string_view setup)
{
    const std::size_t keyword = ascii::findIgnoringCase(setup, "OBJECTID=<");
    const std::size_t begin = setup.find('<', keyword);
    const std::size_t end = setup.find('>', keyword);
    return end == setup.npos ? "" : setup.substr(begin, end - begin + 1);
}

} // namespace

BSRegisterClass::BSRegisterClass(PCSZ value) : BSConfigBase(RegisterClass)
{
    splitAtBar(value, pszClassName, pszClassDll);
}

bool BSRegisterClass::isRegistered(BSString* module) const
{
    const heap::Block<OBJCLASS> classes(winhQueryWPSClassList());
    if (!classes)
        throw BSConfigExcpt(cfg::NoClassList);
    const OBJCLASS* found = winhQueryWPSClass(classes.get(), pszClassName.c_str());
    if (found && module)
        *module = found->pszModName;
    return found;
}

void BSRegisterClass::registerClass(bool fReplace, BSDataBlock* log) const
{
    if (BSString module; !fReplace && isRegistered(&module))
        throw BSConfigExcpt(cfg::ClassExists, module);

    char failedModule[1000];
    if (const APIRET rc =
            winhRegisterClass(pszClassName.c_str(), pszClassDll.c_str(), failedModule, sizeof failedModule))
        throw BSConfigExcpt(cfg::RegistrationFailed, rc);
    if (log)
        log->appendString(pszClassName);
}

void BSDeregisterClass::deregisterClass() const
{
    if (!WinDeregisterObjectClass(pszClassName.c_str()))
        throw BSConfigExcpt(cfg::DeregistrationFailed);
}

BSReplaceClass::BSReplaceClass(PCSZ value) : BSConfigBase(ReplaceClass)
{
    splitAtBar(value, pszOldClassName, pszNewClassName);
}

void BSReplaceClass::replaceClass(BSDataBlock* log) const
{
    if (!WinReplaceObjectClass(pszOldClassName.c_str(), pszNewClassName.c_str(), TRUE))
        throw BSConfigExcpt(cfg::ReplacementFailed);
    if (log)
        log->appendString(pszOldClassName + '|' + pszNewClassName);
}

void BSUnreplaceClass::unreplaceClass() const
{
    if (!WinReplaceObjectClass(pszOldClassName.c_str(), pszNewClassName.c_str(), FALSE))
        throw BSConfigExcpt(cfg::UnreplacementFailed);
}

BSCreateWPSObject::BSCreateWPSObject(PCSZ value) : BSConfigBase(CreateObject)
{
    constexpr std::string_view Replace = "REPLACE ";

    const BSString whole = value;
    std::string_view rest = whole;
    fReplace = rest.starts_with(Replace);
    if (fReplace)
        rest = trimLeft(rest.substr(Replace.size()));

    if (!takeField(rest, pszClassName))
        throw BSConfigExcpt(cfg::NoObjectClass, whole);
    if (!takeField(rest, pszTitle))
        throw BSConfigExcpt(cfg::NoObjectTitle, whole);
    takeField(rest, pszLocation);
    pszSetupString = rest;
}

void BSCreateWPSObject::createObject(BSDataBlock* log)
{
    hobjCreated = WinCreateObject(pszClassName.c_str(), pszTitle.c_str(), pszSetupString.c_str(), pszLocation.c_str(),
                                  fReplace ? CO_REPLACEIFEXISTS : CO_UPDATEIFEXISTS);
    if (!hobjCreated)
        throw BSConfigExcpt(cfg::ObjectNotCreated, pszTitle);
    if (const std::string_view id = objectIdOf(pszSetupString); log && !id.empty())
        log->appendString(id);
}

void BSDeleteWPSObject::destroyObject() const
{
    const HOBJECT object = WinQueryObject(pszObjectID.c_str());
    if (!object || !WinDestroyObject(object))
        throw BSConfigExcpt(cfg::ObjectNotDestroyed);
}
