/*
 * Builds package and group objects from the tags of a script. A package's constructor reads its
 * tag in a fixed sequence: the index picks the pack header out of the archive, the identity
 * follows, then requirements and configuration. Configuration attributes run through one table,
 * which ties an attribute's name to its flag, to the block that keeps its text and to the function
 * that parses it. Bad input goes to the tag's reportError, which does not return; the lines after
 * such a call rely on that.
 */
#include "installer/engine/fe_package_arc.h"

#include "installer/engine/decimal.h"
#include "installer/engine/fe_archive.h"

#include <os2/bytes.h>
#include <os2/format.h>

namespace {

// 64 bits wide, so that rounding up a size close to the limit of ULONG cannot wrap around.
constexpr std::uint64_t Kilobyte = 1024;

// The constructor of the item parses the value and throws BSConfigExcpt for a bad one, before
// anything is added to the package.
template <class Item>
void addItem(FEPackageBase& package, PCSZ value)
{
    package.configItems.push_back(std::make_unique<Item>(value));
}

/// The entry is cleared only at de-installation, but a bad value would make the database entry unreadable.
void checkClearProfile(FEPackageBase&, PCSZ value)
{
    // The temporary exists for its parsing alone. Nothing enters configItems, but
    // readConfiguration still sets the flag and keeps the text.
    BSClearProfile{value};
}

// A program may declare that it makes other kinds of change itself. The package then gets their
// flags too, beside CONFIG_EXECUTE, which comes from the table.
void addExecute(FEPackageBase& package, PCSZ value)
{
    addItem<BSExecute>(package, value);
    // The item just added is the last one, and it is a BSExecute, so the downcast finds it.
    const ULONG kinds = package.configItems.back()->asExecute()->ulExecuteFlags;
    package.configFlags |= (kinds & BSConfigBase::ConfigSys ? CONFIG_CONFIGSYS : 0) |
                           (kinds & BSConfigBase::RegisterClass ? CONFIG_CLASSES : 0) |
                           (kinds & BSConfigBase::CreateObject ? CONFIG_OBJECTS : 0);
}

// The order of the rows is the order of configItems: a package's CONFIGSYS items precede its
// REGISTERCLASS items, wherever the script has them. Two rows share CONFIG_CLASSES but keep their
// texts in separate blocks.
constexpr struct {
    PCSZ name;
    ULONG flag;
    BSDataBlock FEPackageBase::*values;
    void (*read)(FEPackageBase&, PCSZ value);
} ConfigAttributes[] = {
    {"CONFIGSYS", CONFIG_CONFIGSYS, &FEPackageBase::configSysAttrs, addItem<BSConfigSys>},
    {"REGISTERCLASS", CONFIG_CLASSES, &FEPackageBase::registerAttrs, addItem<BSRegisterClass>},
    {"REPLACECLASS", CONFIG_CLASSES, &FEPackageBase::replaceAttrs, addItem<BSReplaceClass>},
    {"CREATEOBJECT", CONFIG_OBJECTS, &FEPackageBase::wpsObjectAttrs, addItem<BSCreateWPSObject>},
    {"CLEARPROFILE", CONFIG_CLEARPROFILE, &FEPackageBase::clearPrfAttrs, checkClearProfile},
    {"WRITEPROFILE", CONFIG_WRITEPROFILE, &FEPackageBase::writePrfAttrs, addItem<BSWriteProfile>},
    {"EXECUTE", CONFIG_EXECUTE, &FEPackageBase::executeAttrs, addExecute},
    {"KILLPROCESS", CONFIG_KILLPROCESS, &FEPackageBase::killProcessAttrs, addItem<BSKillProcess>},
};

BSString describe(const BSConfigExcpt& error)
{
    const BSString value = '"' + error.description + '"';
    switch (error.code) {
    case cfg::TwoModifiers: return "Replace mode specified twice (" + value + ')';
    case cfg::BadPosition: return "Invalid modifier combination; vertical modifier not allowed (" + value + ')';
    case cfg::BadSearchText: return "Invalid search string specified (" + value + ')';
    case cfg::NotImplemented: return "Keyword not implemented yet (" + value + ')';
    case cfg::BadClassValue: return "Invalid class specification; must be \"classname|classdll\" (is: " + value + ')';
    case cfg::NoObjectLocation: return "No location specified (" + value + ')';
    case cfg::NoObjectTitle: return "No title specified (" + value + ')';
    case cfg::NoObjectClass: return "No class specified (" + value + ')';
    case cfg::BadProfileValue:
    case cfg::NoProgram: return "Invalid syntax (" + error.description + ')';
    case cfg::NoStatement: return "The statement is empty";
    case cfg::NoProcessName: return "The process name is empty";
    }
    return "unknown error";
}

// Counts backslashes and nothing else: "Maker\Product\Part\1\0" has four and passes, whatever
// stands between them.
bool hasIdentifierForm(const BSString& text)
{
    const auto backslashes = std::ranges::count(text, '\\');
    return backslashes == 4 || backslashes == 5;
}

} // namespace

// The backslash is looked for first because an identifier may begin with a digit. As 0 means "no
// index", a REQUIRES value of "0" counts as neither form, and readRequirements reports it.
ULONG requiredIndex(const BSString& value)
{
    return value.find('\\') == BSString::npos ? leadingDecimal(value) : 0;
}

FEArcPackageBase::FEArcPackageBase(Kind packageKind, FEArchive* holder, FEArcPackageGroup* group)
    : FEPackageBase(packageKind), archive(holder), parentGroup(group)
{
    // Checked before the group gets its pointer, so that this exception leaves the group's members
    // as they were.
    if (!archive)
        throw FEConstructorExcpt("FEArcPackageBase", msg::PackageLacksArchive);
    if (group)
        group->members.push_back(this);
}

FEArcPackageGroup::FEArcPackageGroup(FEArchive* holder, FEArcPackageGroup* group, const FEScriptTag& tag)
    : FEArcPackageBase(Group, holder, group), expanded(tag.has("EXPANDED"))
{
    title = tag.required("TITLE", R"(No "TITLE" attribute given for "GROUP" tag.)");
}

FEArcPackagePck::FEArcPackagePck(FEArchive* holder, FEArcPackageGroup* group, BSString content, const FEScriptTag& tag)
    : FEArcPackageBase(Pck, holder, group)
{
    description = std::move(content);
    // Has to come first: the messages of the later steps quote the number in packHeader, which is
    // filled in here.
    readIndex(tag);
    readIdentity(tag);
    readRequirements(tag);
    readConfiguration(tag);

    selected = tag.has("SELECT");
    noDeselect = tag.has("NODESELECT");
    if (tag.has("BASE"))
        flags |= BasePackage;
    if (!tag.has("FIXED"))
        flags |= TargetChangeable;
}

void FEArcPackagePck::readIndex(const FEScriptTag& tag)
{
    const auto number = tag.number("INDEX");
    if (!number)
        tag.reportError("A <PCK> tag is lacking the required INDEX attribute.");

    // These are the headers of the holder, which for a tag with EXTERNAL is another archive than
    // the one whose script is being read.
    const DVPackList& headers = *archive->data().getPackList();
    const auto header = std::ranges::find_if(headers, [&](const auto& pack) { return pack.number == *number; });
    if (header == headers.end())
        tag.reportError("The index specified with the <PCK> tag is invalid. "
                        "No corresponding package found in the archive.");

    index = static_cast<ULONG>(*number);
    packHeader = *header;
    // Rounds to the nearest kilobyte: 1535 bytes give 2047 / 1024 = 1, 1536 give 2048 / 1024 = 2,
    // and fewer than 512 give 0.
    sizeKB = static_cast<ULONG>((static_cast<ULONG>(packHeader.origSize) + Kilobyte / 2) / Kilobyte);
}

void FEArcPackagePck::readIdentity(const FEScriptTag& tag)
{
    // The title is stored before the other attributes are read, since their error messages quote
    // it.
    title = tag.required("TITLE", os2::format(R"(TITLE attribute missing for package "%d".)", packHeader.number));
    targetPath = tag.required("TARGET", "TARGET attribute missing for package \"" + title + "\".");
    id = tag.required("PACKAGEID", "Package ID missing for package \"" + title + "\".");
    if (!hasIdentifierForm(id))
        tag.reportError("Package ID for package \"" + title + "\" does not contain four or five backslashes. ");
}

void FEArcPackagePck::readRequirements(const FEScriptTag& tag)
{
    for (const BSString& value : tag.all("REQUIRES")) {
        if (!requiredIndex(value) && !hasIdentifierForm(value))
            tag.reportError(os2::format(R"("REQUIRES" ID for package %d has invalid syntax. )", packHeader.number));
        // Kept as written, because an index may name a package whose tag has not been read yet.
        rawRequirements.appendString(value);
    }
}

void FEArcPackagePck::readConfiguration(const FEScriptTag& tag)
{
    for (const auto& attribute : ConfigAttributes) {
        for (const BSString& value : tag.all(attribute.name)) {
            try {
                // Runs before the flag and the text are stored, so a value that fails to parse
                // leaves no trace in either.
                attribute.read(*this, value.c_str());
            } catch (const BSConfigExcpt& error) {
                tag.reportError(
                    os2::format("Error parsing %s attribute of PCK tag:\n%s", attribute.name, describe(error).c_str()));
            }
            configFlags |= attribute.flag;
            (this->*attribute.values).appendString(value);
        }
    }
}

ULONG FEArcPackagePck::codePage() const
{
    return archive->codePage();
}

void FEArcPackagePck::appendFile(const DVFileHeader& header)
{
    // The name ends at its first NUL, or fills the whole field when there is none. A name of 10
    // characters makes a record of 10 + 1 + 12 + 1 = 24 bytes. The layout has to match
    // readFileRecord and FileRecordOverhead, with which the database side reads it.
    files.appendString({header.name, std::ranges::find(header.name, '\0')});
    for (const LONG value : {header.lastWrite, header.creation, header.origSize})
        files.append(os2::bytesOf(value));
    files.append(os2::bytesOf(BYTE{0}));
}
