/*
 * Loads the database entry of an installed package and shrinks it as a de-installation removes
 * parts. Reading fills the raw blocks first and then parses them into items, noting for each
 * logged item the text it came from. That note lets forget() strike the text from its log when the
 * item is undone, after which the shortened lists go back to the profile. One mutex covers
 * forget(), fileList() and items(); the private helpers and decodeFiles() take no lock themselves.
 */
#include "installer/engine/fe_package_db.h"

#include "installer/engine/database_keys.h"
#include "installer/engine/fe_archive.h"
#include "installer/engine/fe_database.h"

#include <os2/bytes.h>

#include <set>

namespace {

/// What a record of the file list has beside the name: its NUL, three numbers and a zero byte.
constexpr std::size_t FileRecordOverhead = 14;

/// All zero when the key is missing or has another size.
template <class Record>
Record readRecord(HINI profile, PCSZ application, PCSZ key)
{
    const std::string data = os2::profileData(profile, application, key).value_or("");
    return data.size() == sizeof(Record) ? os2::ByteReader(data).read<Record>() : Record{};
}

// The fields are read in the order in which appendFile writes them. A record that is cut short is
// noticed at the end, through ok(), so the single reads need no checks. A name too long for its
// field also makes the record unsound.
bool readFileRecord(os2::ByteReader& reader, DVFileHeader& file)
{
    const bool nameFits = setField(file.name, reader.text());
    file.lastWrite = reader.read<LONG>();
    file.creation = reader.read<LONG>();
    file.origSize = reader.read<LONG>();
    return reader.read<BYTE>() == 0 && reader.ok() && nameFits;
}

} // namespace

FEDBPackage::FEDBPackage(const FEDatabase& database, const BSString& application)
    : FEDBPackage(database, PackageID(application), application)
{}

FEDBPackage::FEDBPackage(const FEDatabase& database, const PackageID& packageID) : FEDBPackage(database, packageID, {})
{}

FEDBPackage::FEDBPackage(const FEDatabase& database, const PackageID& packageID, const BSString& nameInErrors)
    : FEPackageBase(Database), m_id(packageID)
{
    const bool found = readEntry(database);
    // Asked before the entry is declared incomplete, since that exception carries DeleteEntry and
    // a database that could not be read must not lead to it.
    database.requireReadable();
    if (!found)
        throw FEDatabaseExcpt(nameInErrors, msg::EntryLacksFiles, FEDatabaseExcpt::DeleteEntry);
}

bool FEDBPackage::readEntry(const FEDatabase& database)
{
    id = m_id.text();
    const HINI profile = database.profile();
    // Points into `id`, which must therefore stay unchanged until the function ends.
    const PCSZ application = id.c_str();
    if (!files.readKey(profile, application, db::FilesKey))
        return false;
    // One byte is too short for a record, which takes at least 14, so it stands for an empty list.
    if (files.bytes().size() == 1)
        files = {};

    targetPath = os2::profileString(profile, application, db::TargetPathKey);
    // The blocks must be loaded before parseItems, which works on their contents.
    for (const db::ListKey& key : db::ListKeys)
        (this->*key.block).readKey(profile, application, key.name);
    try {
        parseItems();
    } catch (const BSConfigExcpt&) {
        throw FEDatabaseExcpt(id, msg::BadConfigurationRecord, FEDatabaseExcpt::DeleteEntry);
    }

    packHeader = readRecord<DVPackHeader>(profile, application, db::PackHeaderKey);
    installDateTime = readRecord<DATETIME>(profile, application, db::InstallDateTimeKey);
    description = os2::profileString(profile, application, db::DescriptionKey);
    codePage = PrfQueryProfileInt(profile, application, db::CodePageKey, FEArchive::DefaultCodePage);
    return true;
}

void FEDBPackage::parseItems()
{
    for (const db::ListKey& key : db::ListKeys) {
        if (!key.parse)
            continue;
        BSDataBlock& block = this->*key.block;
        // Parsing appends one item for each text of a log, in the same order, and this is the
        // place of the first. With 3 items present and a log of 2 texts, items 3 and 4 get them.
        std::size_t next = configItems.size();
        key.parse(configItems, block);
        if (key.kind == db::ListKey::Log)
            for (const BSString& text : block.strings())
                m_logEntries.emplace(configItems[next++].get(), LogEntry{&block, text});
    }
}

std::optional<FEDBPackage::FileList> FEDBPackage::decodeFiles(const FEPackageBase& package, ULONG* count)
{
    FileList list;
    bool sound = package.files.hasData();
    // A single byte left over at the end is no damage. The first bad record ends the loop and is
    // not added: if the third of three is cut in the middle, `count` gets 2 and the result is
    // empty.
    for (os2::ByteReader reader(package.files.bytes()); sound && reader.remaining() > 1;)
        if (DVFileHeader file{}; (sound = readFileRecord(reader, file)))
            list.push_back(file);
    if (count)
        *count = list.size();
    return sound ? std::optional(std::move(list)) : std::nullopt;
}

FEDBPackage::FileList FEDBPackage::fileList() const
{
    // Locked here and not in decodeFiles, which forgetFiles calls while forget() already holds
    // this mutex.
    const std::lock_guard lock(m_mutex);
    return decodeFiles(*this).value_or(FileList());
}

std::vector<BSConfigBase*> FEDBPackage::items() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<BSConfigBase*> snapshot;
    for (const auto& item : configItems)
        snapshot.push_back(item.get());
    return snapshot;
}

bool FEDBPackage::isLogged(const BSConfigBase& item) const
{
    // forgetItem leaves the map alone, so the answer for an item stays the same after it has been
    // undone.
    return m_logEntries.contains(&item);
}

APIRET FEDBPackage::forget(const FERemovedParts& parts, HINI profile)
{
    const std::lock_guard lock(m_mutex);
    for (const BSConfigBase* item : parts.items)
        forgetItem(item);
    forgetFiles(parts.files);

    os2::ProfileUpdate update(profile);
    // The query fails when the entry has been deleted. Writing then would bring back a part of it.
    if (ULONG size = 0; PrfQueryProfileSize(profile, id.c_str(), db::FilesKey, &size)) {
        db::writeFiles(profile, id.c_str(), files);
        for (const db::ListKey& key : db::ListKeys)
            if (key.kind == db::ListKey::Log)
                (this->*key.block).writeKey(profile, id.c_str(), key.name);
    }
    return update.commit();
}

void FEDBPackage::forgetItem(const BSConfigBase* item)
{
    const auto entry = m_logEntries.find(item);
    const auto owner = std::ranges::find(configItems, item, &std::unique_ptr<BSConfigBase>::get);
    // Items that stand for attributes have no log entry and stay. One that was forgotten earlier
    // is no longer in configItems, so a second call does nothing.
    if (entry == m_logEntries.end() || owner == configItems.end())
        return;
    entry->second.log->removeString(entry->second.text);
    // Moved and not destroyed, because callers of items() may still hold the pointer.
    m_undoneItems.push_back(std::move(*owner));
    configItems.erase(owner);
}

void FEDBPackage::forgetFiles(const std::vector<BSString>& names)
{
    // A damaged list is left untouched, as its records cannot be told apart.
    const auto list = names.empty() ? std::nullopt : decodeFiles(*this);
    if (!list)
        return;
    const std::set<std::string_view> gone(names.begin(), names.end());
    BSDataBlock kept;
    os2::ByteReader reader(files.bytes());
    for (const DVFileHeader& file : *list) {
        const std::string_view name = file.name;
        // The bytes are taken for dropped files as well, to keep the reader in step with the
        // decoded list. "a.txt" takes 5 + 14 = 19 bytes.
        if (const auto bytes = reader.bytes(name.size() + FileRecordOverhead); !gone.contains(name))
            kept.append(bytes);
    }
    files = std::move(kept);
}
