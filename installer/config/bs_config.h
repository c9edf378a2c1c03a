#pragma once
/// What a package asks of the system beside its files, and the undoing of it. An item is made from an attribute's
/// value or from an entry of a Done log; every failure is a BSConfigExcpt. A log argument may be null.

#include "installer/base/bs_data_block.h"
#include "installer/base/exceptions.h"
#include "installer/config/config_errors.h"

#include <os2/desktop.h>

#include <functional>
#include <memory>

class BSConfigSys;
class BSRegisterClass;
class BSDeregisterClass;
class BSReplaceClass;
class BSUnreplaceClass;
class BSCreateWPSObject;
class BSDeleteWPSObject;
class BSClearProfile;
class BSWriteProfile;
class BSExecute;
class BSKillProcess;

class BSConfigBase {
public:
    enum Type : ULONG {
        ConfigSys = 0x001,
        RegisterClass = 0x002,
        DeregisterClass = 0x004,
        ReplaceClass = 0x008,
        CreateObject = 0x010,
        DeleteObject = 0x020,
        ClearProfile = 0x040,
        WriteProfile = 0x080,
        Execute = 0x100,
        KillProcess = 0x200,
    };

    virtual ~BSConfigBase() = default;

    virtual PCSZ getTypeName() const { return "unknown"; }
    virtual BSString describe() const { return "unknown"; }

    virtual BSConfigSys* asConfigSys() { return nullptr; }
    virtual BSRegisterClass* asRegisterClass() { return nullptr; }
    virtual BSDeregisterClass* asDeregisterClass() { return nullptr; }
    virtual BSReplaceClass* asReplaceClass() { return nullptr; }
    virtual BSUnreplaceClass* asUnreplaceClass() { return nullptr; }
    virtual BSCreateWPSObject* asCreateWPSObject() { return nullptr; }
    virtual BSDeleteWPSObject* asDeleteWPSObject() { return nullptr; }
    virtual BSClearProfile* asClearProfile() { return nullptr; }
    virtual BSWriteProfile* asWriteProfile() { return nullptr; }
    virtual BSExecute* asExecute() { return nullptr; }
    virtual BSKillProcess* asKillProcess() { return nullptr; }

    /// Only selected items are undone.
    bool isSelected() const { return fSelected; }
    BSConfigBase& setSelected(bool selected)
    {
        fSelected = selected;
        return *this;
    }

    const Type ulType;

protected:
    explicit BSConfigBase(Type type) : ulType(type) {}

private:
    bool fSelected = true;
};

using BSConfigList = std::vector<std::unique_ptr<BSConfigBase>>;

/// The items of one kind, in list order: itemsOf(list, &BSConfigBase::asExecute).
template <class Item>
std::vector<Item*> itemsOf(const BSConfigList& list, Item* (BSConfigBase::*downcast)())
{
    std::vector<Item*> items;
    for (const auto& entry : list)
        if (Item* item = (*entry.*downcast)())
            items.push_back(item);
    return items;
}

/// "statement | modifiers"; BSConfigSysFile carries it out.
class BSConfigSys : public BSConfigBase {
public:
    enum Modifier : ULONG { None, Unique, AddLeft, AddRight, RemoveLine, RemovePart };
    enum Position : ULONG { AtEnd, AtTop, Before, After };

    explicit BSConfigSys(PCSZ value);
    /// The change that undoes an entry of a ConfigSysDone log.
    static std::unique_ptr<BSConfigSys> undoing(const BSString& entry);

    PCSZ getTypeName() const override { return "CONFIG.SYS manipulation"; }
    BSString describe() const override;
    BSConfigSys* asConfigSys() override { return this; }

    Modifier ulModifier = None;
    BSString pszMatch; ///< what the value of the line to replace or remove must contain
    Position ulPosition = AtEnd;
    BSString pszSearch;
    BSString pszLine;
    BSString logEntry; ///< what this change undoes; empty for a script's change

private:
    BSConfigSys() : BSConfigBase(ConfigSys) {}
    void readModifier(const BSString& modifiers);
    void readPosition(const BSString& modifiers);
};

/// "class | module"
class BSRegisterClass : public BSConfigBase {
public:
    explicit BSRegisterClass(PCSZ value);
    BSRegisterClass* asRegisterClass() override { return this; }

    /// `module`, which may be null, gets the module of a registered class.
    bool isRegistered(BSString* module) const;
    void registerClass(bool fReplace, BSDataBlock* log) const;

    BSString pszClassName;
    BSString pszClassDll;
};

class BSDeregisterClass : public BSConfigBase {
public:
    explicit BSDeregisterClass(PCSZ className) : BSConfigBase(DeregisterClass), pszClassName(className) {}
    PCSZ getTypeName() const override { return "WPS class registration"; }
    BSString describe() const override { return pszClassName; }
    BSDeregisterClass* asDeregisterClass() override { return this; }

    void deregisterClass() const;

    BSString pszClassName;
};

/// "old class | new class"
class BSReplaceClass : public BSConfigBase {
public:
    explicit BSReplaceClass(PCSZ value);
    BSReplaceClass* asReplaceClass() override { return this; }

    void replaceClass(BSDataBlock* log) const;

    BSString pszOldClassName;
    BSString pszNewClassName;
};

class BSUnreplaceClass : public BSReplaceClass {
public:
    using BSReplaceClass::BSReplaceClass;
    PCSZ getTypeName() const override { return "WPS class replacement"; }
    BSString describe() const override { return pszOldClassName + " with " + pszNewClassName; }
    BSUnreplaceClass* asUnreplaceClass() override { return this; }

    void unreplaceClass() const;
};

/// "[REPLACE ]class|title|location[|setup]"
class BSCreateWPSObject : public BSConfigBase {
public:
    explicit BSCreateWPSObject(PCSZ value);
    BSCreateWPSObject* asCreateWPSObject() override { return this; }

    /// Only an object with an OBJECTID is logged; another cannot be found again.
    void createObject(BSDataBlock* log);

    BSString pszClassName;
    BSString pszTitle;
    BSString pszSetupString;
    BSString pszLocation;
    bool fReplace = false;
    HOBJECT hobjCreated = NULLHANDLE;
};

class BSDeleteWPSObject : public BSConfigBase {
public:
    explicit BSDeleteWPSObject(PCSZ objectId) : BSConfigBase(DeleteObject), pszObjectID(objectId) {}
    PCSZ getTypeName() const override { return "WPS object creation"; }
    BSString describe() const override { return pszObjectID; }
    BSDeleteWPSObject* asDeleteWPSObject() override { return this; }

    void destroyObject() const;

    BSString pszObjectID;
};

/// "profile\application[\key]". The profile is USER, SYSTEM or a file.
class BSClearProfile : public BSConfigBase {
public:
    explicit BSClearProfile(PCSZ value);
    PCSZ getTypeName() const override { return "Profile data"; }
    BSString describe() const override;
    BSClearProfile* asClearProfile() override { return this; }

    /// An entry that is not there counts as cleared.
    BOOL clearEntry(HAB hab) const;
    bool isFile() const;

    BSString pszProfile;
    BSString pszApplication;
    BSString pszKey; ///< empty for the whole application

protected:
    explicit BSClearProfile(Type type) : BSConfigBase(type) {}
    /// Returns the number of parts found.
    int splitEntry(std::string_view entry);
};

/// "profile\application\key|string"
class BSWriteProfile : public BSClearProfile {
public:
    explicit BSWriteProfile(PCSZ value);
    BSWriteProfile* asWriteProfile() override { return this; }

    BOOL writeEntry(HAB hab, BSDataBlock* log);

    BSString pszWriteString;
};

/// "[keywords|]program"
class BSExecute : public BSConfigBase {
public:
    explicit BSExecute(PCSZ value);
    BSExecute* asExecute() override { return this; }

    /// Runs the program through the command processor and waits for its end. `started`, if given, learns the command
    /// processor's process id before the wait.
    APIRET execute(const std::function<void(PID)>& started = nullptr) const;

    /// The kinds of change that the program makes: ConfigSys, RegisterClass and CreateObject.
    ULONG ulExecuteFlags = 0;
    BSString pszExecutable;
};

class BSKillProcess : public BSConfigBase {
public:
    explicit BSKillProcess(PCSZ value);
    PCSZ getTypeName() const override { return "Kill process"; }
    BSString describe() const override { return pszProcessName; }
    BSKillProcess* asKillProcess() override { return this; }

    BSString pszProcessName;
};

// Each of these appends one item for each stored text and returns their number.
ULONG parseConfigSysDone(BSConfigList& list, const BSDataBlock& log);
ULONG parseRegisterDone(BSConfigList& list, const BSDataBlock& log);
ULONG parseReplaceDone(BSConfigList& list, const BSDataBlock& log);
ULONG parseWPSObjectDone(BSConfigList& list, const BSDataBlock& log);
ULONG parseProfileEntries(BSConfigList& list, const BSDataBlock& entries);
ULONG parseKillProcessAttrs(BSConfigList& list, const BSDataBlock& attributes);
