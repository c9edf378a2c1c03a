#include "installer/config/bs_config_sys_file.h"

#include "installer/config/config_sys_log.h"
#include "installer/config/statement.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/text/ascii.h"

#include <os2/files.h>

using namespace statement;

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr PCSZ LineEnd = "\r\n";

bool valueContains(std::string_view line, std::string_view match)
{
    return match.empty() || ascii::findIgnoringCase(valueOf(line).value_or(""), match) != npos;
}

} // namespace

BSConfigSysFile::BSConfigSysFile()
{
    szFilename.format("%c:\\config.sys", doshQueryBootDrive());
    if (const APIRET rc = os2::readFile(szFilename, pszContent))
        throw BSConfigExcpt(cfg::ConfigSysUnreadable, rc);
    // Writing it back as a text would lose everything behind a NUL.
    if (pszContent.find('\0') != npos)
        throw BSConfigExcpt(cfg::ConfigSysUnreadable, ERROR_INVALID_DATA);
}

int BSConfigSysFile::applyChange(const BSConfigSys* change, BSDataBlock* givenLog)
{
    BSDataBlock unused;
    BSDataBlock& log = givenLog ? *givenLog : unused;
    const BSConfigSys::Modifier modifier = change->ulModifier;

    // Such a statement would be several lines, which no entry of the log could take out again.
    if (change->pszLine.find_first_of(LineEnd) != npos)
        throw BSConfigExcpt(cfg::NoNewLine);

    const auto line = modifier == BSConfigSys::None         ? std::nullopt
                      : modifier == BSConfigSys::RemoveLine ? findLineToRemove(*change)
                                                            : findLineFor(*change);
    if (!line) {
        if (modifier != BSConfigSys::RemoveLine && modifier != BSConfigSys::RemovePart) {
            insert(positionFor(*change), change->pszLine);
            config_sys_log::append(log, config_sys_log::NewLine, change->pszLine);
        }
    } else if (modifier == BSConfigSys::Unique) {
        replaceWholeLine(*line, change->pszLine, log);
    } else if (modifier == BSConfigSys::RemoveLine) {
        cut(*line);
        config_sys_log::append(log, config_sys_log::DeletedLine, line->text);
    } else if (modifier == BSConfigSys::RemovePart) {
        removeParts(*line, *change, log);
    } else {
        addParts(*line, *change, log);
    }
    return 0;
}

BOOL BSConfigSysFile::writeBack(BSString& backupName)
{
    if (!fDirty)
        return TRUE;
    char backup[CCHMAXPATH] = "";
    const APIRET rc = doshWriteTextFile(szFilename.c_str(), pszContent.c_str(), nullptr, backup);
    backupName = backup;
    if (rc != NO_ERROR)
        throw BSConfigExcpt(cfg::ConfigSysUnwritable, rc);
    return FALSE;
}

std::optional<BSConfigSysFile::Line>
BSConfigSysFile::findLine(const std::function<bool(std::string_view)>& wanted) const
{
    for (std::size_t begin = 0; begin < pszContent.size(); begin = nextLine(begin))
        if (const BSString text = pszContent.substr(begin, pszContent.find_first_of(LineEnd, begin) - begin);
            wanted(text))
            return Line{begin, text};
    return std::nullopt;
}

std::optional<BSConfigSysFile::Line> BSConfigSysFile::findLineFor(const BSConfigSys& change) const
{
    return findLine([&](auto line) { return hasKeyOf(line, change.pszLine) && valueContains(line, change.pszMatch); });
}

std::optional<BSConfigSysFile::Line> BSConfigSysFile::findLineToRemove(const BSConfigSys& change) const
{
    const std::string_view wanted = change.pszLine;
    if (auto same = findLine([&](auto line) { return line == wanted; }))
        return same;
    if (auto same = findLine([&](auto line) { return ascii::equalIgnoringCase(trimRight(line), trimRight(wanted)); }))
        return same;

    if (change.logEntry.notEmpty()) {
        // Without a value any line with that beginning would do, which is too bold for undoing.
        if (!valueOf(wanted))
            return std::nullopt;
        // Entries may have been added to the line since it was written, on either side.
        const auto hasAll = [&](auto line) { return hasKeyOf(line, wanted) && !addEntries(line, wanted, Side::Right); };
        if (auto grown = findLine(hasAll))
            return grown;
    }
    // The match text is taken afresh, since macros in the statement have been resolved by now.
    const std::string_view match = valueOf(wanted).value_or("");
    return findLine([&](auto line) { return hasKeyOf(line, wanted) && valueContains(line, match); });
}

/// The start of the line behind the one that holds the position.
std::size_t BSConfigSysFile::nextLine(std::size_t position) const
{
    std::size_t next = std::min(pszContent.find_first_of(LineEnd, position), pszContent.size());
    next += pszContent[next] == '\r';
    return next + (pszContent[next] == '\n');
}

std::size_t BSConfigSysFile::positionFor(const BSConfigSys& change) const
{
    const std::size_t found = ascii::findIgnoringCase(pszContent, change.pszSearch);
    switch (change.ulPosition) {
    case BSConfigSys::AtTop: return 0;
    case BSConfigSys::Before: return found == npos ? 0 : pszContent.substr(0, found).find_last_of(LineEnd) + 1;
    case BSConfigSys::After: return nextLine(found);
    default: return pszContent.size();
    }
}

void BSConfigSysFile::addParts(const Line& line, const BSConfigSys& change, BSDataBlock& log)
{
    if (!valueOf(line.text))
        throw BSConfigExcpt(cfg::LineWithoutValue, line.text);
    const Side side = change.ulModifier == BSConfigSys::AddLeft ? Side::Left : Side::Right;
    if (const auto edit = addEntries(line.text, change.pszLine, side)) {
        cut(line);
        insert(line.begin, edit->line);
        config_sys_log::append(log, config_sys_log::NewPart, edit->effective);
    }
}

void BSConfigSysFile::removeParts(const Line& line, const BSConfigSys& change, BSDataBlock& log)
{
    if (const auto edit = removeEntries(line.text, change.pszLine)) {
        cut(line);
        insert(line.begin, edit->line);
        config_sys_log::append(log, config_sys_log::DeletedPart, edit->effective);
    } else if (const auto shorter = removeWord(line.text, change.pszLine); shorter && change.logEntry.empty()) {
        // A deleted part comes back behind a semicolon, which is wrong for a word; so the whole line is logged.
        replaceWholeLine(line, *shorter, log);
    }
}

void BSConfigSysFile::replaceWholeLine(const Line& line, const BSString& text, BSDataBlock& log)
{
    if (line.text == text)
        return;
    cut(line);
    insert(line.begin, text);
    config_sys_log::append(log, config_sys_log::DeletedLine, line.text);
    config_sys_log::append(log, config_sys_log::NewLine, text);
}

void BSConfigSysFile::cut(const Line& line)
{
    pszContent.erase(line.begin, nextLine(line.begin) - line.begin);
    fDirty = true;
}

void BSConfigSysFile::insert(std::size_t position, const BSString& text)
{
    const bool atLineStart = position == 0 || ascii::isOneOf(pszContent[position - 1], LineEnd);
    pszContent.insert(position, (atLineStart ? "" : LineEnd) + text + LineEnd);
    fDirty = true;
}
