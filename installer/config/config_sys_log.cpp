#include "installer/config/config_sys_log.h"

#include "installer/config/statement.h"
#include "rtl/helpers/text/ascii.h"

#include <list>

namespace config_sys_log {
namespace {

using namespace statement;

struct Entry {
    BSString kind;
    BSString text;
};

using Log = std::list<Entry>;

Log parse(const BSDataBlock& block)
{
    Log log;
    for (const BSString& entry : block.strings())
        log.push_back({ascii::upper(entry.substr(0, NewLine.size())), entry.substr(NewLine.size())});
    return log;
}

/// Forgets that this line was written; false when it was not.
bool cancelNewLine(Log& log, const BSString& line)
{
    const auto written =
        std::ranges::find_if(log, [&](const Entry& e) { return e.kind == NewLine && sameEntries(e.text, line); });
    if (written == log.end())
        return false;
    log.erase(written);
    return true;
}

/// What has to come back is the line as it was before the parts that the log has added to it or taken from it.
void addDeletedLine(Log& log, BSString line)
{
    if (cancelNewLine(log, line))
        return;
    for (auto entry = log.end(); entry != log.begin();) {
        --entry;
        if (!valueOf(line) || !hasKeyOf(line, entry->text))
            continue;
        const auto undone = entry->kind == NewPart       ? removeEntries(line, entry->text)
                            : entry->kind == DeletedPart ? addEntries(line, entry->text, Side::Right)
                                                         : std::nullopt;
        if (undone) {
            line = undone->line;
            entry = log.erase(entry);
        }
    }
    if (!cancelNewLine(log, line))
        log.push_back({DeletedLine, line});
}

/// Takes the entries that both have out of the change and out of the log's entries of a kind. False when nothing is
/// left of the change.
bool netOut(Log& log, std::string_view kind, BSString& change)
{
    for (Entry& entry : log) {
        if (entry.kind != kind || !hasKeyOf(entry.text, change))
            continue;
        if (const auto common = removeEntries(entry.text, change)) {
            entry.text = common->line;
            change = removeEntries(change, common->effective)->line;
        }
    }
    log.remove_if([&](const Entry& entry) { return entry.kind == kind && kind != NewLine && !hasEntries(entry.text); });
    return hasEntries(change);
}

void addDeletedPart(Log& log, BSString change)
{
    if (netOut(log, NewPart, change) && netOut(log, NewLine, change))
        log.push_back({DeletedPart, change});
}

/// Undoing a new part would take it from a restored line that has it too. In that case the parts are counted to the
/// line that replaced it.
void addNewPart(Log& log, BSString change)
{
    if (!netOut(log, DeletedPart, change))
        return;
    log.push_back({NewPart, change});

    const auto ofKey = [&](std::string_view kind) {
        return std::ranges::find_if(log, [&](const Entry& e) { return e.kind == kind && hasKeyOf(e.text, change); });
    };
    const auto deleted = ofKey(DeletedLine), written = ofKey(NewLine);
    if (deleted == log.end() || written == log.end() || !removeEntries(deleted->text, change))
        return;
    for (auto part = ofKey(NewPart); part != log.end(); part = ofKey(NewPart)) {
        if (const auto longer = addEntries(written->text, part->text, Side::Right))
            written->text = longer->line;
        log.erase(part);
    }
}

} // namespace

void append(BSDataBlock& block, std::string_view kind, const BSString& text)
{
    Log log = parse(block);
    if (kind == DeletedLine)
        addDeletedLine(log, text);
    else if (kind == DeletedPart)
        addDeletedPart(log, text);
    else if (kind == NewPart)
        addNewPart(log, text);
    else
        log.push_back({kind, text});

    block = {};
    for (const Entry& entry : log)
        block.appendConcat(entry.kind, entry.text);
}

BSDataBlock merged(const BSDataBlock& installed, const BSDataBlock& later)
{
    BSDataBlock log = installed;
    for (const Entry& entry : parse(later))
        append(log, entry.kind, entry.text);
    return log;
}

} // namespace config_sys_log
