#pragma once
/// The desktop is a record, not a shell: classes are kept in the system profile, objects in the user profile.
/// Class names and object ids match in their exact case.

#include <os2/types.h>

#include <optional>
#include <string>
#include <vector>

using HOBJECT = LHANDLE;

struct OBJCLASS {
    OBJCLASS* pNext;
    PSZ pszClassName;
    PSZ pszModName;
};

/// Fills the buffer with the chain of classes, in the order of their registration, and their texts. A null buffer
/// asks for the size.
BOOL WinEnumObjectClasses(OBJCLASS* buffer, ULONG* size);
/// Fails unless the module's file exists. A class that is registered already gets the new module.
BOOL WinRegisterObjectClass(PCSZ className, PCSZ module);
/// Fails for an unknown class.
BOOL WinDeregisterObjectClass(PCSZ className);
/// Puts one registered class in the place of another or, with `replace` FALSE, undoes that if it was done.
BOOL WinReplaceObjectClass(PCSZ oldClass, PCSZ newClass, BOOL replace);

/// What WinCreateObject does when there is an object of that id or, without an id, of that class, title and location.
/// Either way the object keeps its handle, and a folder its content.
constexpr ULONG CO_REPLACEIFEXISTS = 1;
constexpr ULONG CO_UPDATEIFEXISTS = 2; ///< it stays where it is, and the new setup is added to the old

/// The setup (which may be null) is a list of "KEYWORD=value;", in which OBJECTID gives the object its id. The location
/// is an object id or the full path of a directory. An unknown class or location gives NULLHANDLE.
HOBJECT WinCreateObject(PCSZ className, PCSZ title, PCSZ setup, PCSZ location, ULONG flags);
/// Finds an object by its id, such as "<WP_DESKTOP>".
HOBJECT WinQueryObject(PCSZ id);
/// Adds to an object's setup. Its id cannot be changed.
BOOL WinSetObjectData(HOBJECT object, PCSZ setup);
/// What a folder holds goes with it, except objects with an id: those move to the folder's location, where whoever
/// made them can still remove them. The system's own folders cannot be destroyed.
BOOL WinDestroyObject(HOBJECT object);

namespace os2 {

struct DesktopObject {
    std::string className;
    std::string title;
    std::string setup;
    std::string location;
};

/// What the record holds about an object.
std::optional<DesktopObject> desktopObject(HOBJECT object);
/// The classes that replace this one, in the order of their replacing it.
std::vector<std::string> classReplacements(PCSZ className);

} // namespace os2
