#pragma once

#include "installer/config/bs_config.h"

#include <functional>
#include <optional>

/// The boot drive's CONFIG.SYS, edited in memory and written back once. Failures are BSConfigExcpt.
class BSConfigSysFile {
public:
    BSConfigSysFile();

    /// Logs only what really changed. A change that fails leaves the text and the log as they were.
    int applyChange(const BSConfigSys* change, BSDataBlock* log);

    /// Makes a numbered backup, whose name is left in `backupName`, and replaces the file. TRUE when nothing had
    /// changed, so that nothing was written.
    BOOL writeBack(BSString& backupName);

    const BSString& fileName() const { return szFilename; }

private:
    /// A line's place in the text, without its line end.
    struct Line {
        std::size_t begin;
        BSString text;
    };

    std::optional<Line> findLine(const std::function<bool(std::string_view)>& wanted) const;
    std::optional<Line> findLineFor(const BSConfigSys& change) const;
    std::optional<Line> findLineToRemove(const BSConfigSys& change) const;
    std::size_t nextLine(std::size_t position) const;
    std::size_t positionFor(const BSConfigSys& change) const;

    void addParts(const Line& line, const BSConfigSys& change, BSDataBlock& log);
    void removeParts(const Line& line, const BSConfigSys& change, BSDataBlock& log);
    void replaceWholeLine(const Line& line, const BSString& text, BSDataBlock& log);
    void cut(const Line& line);
    void insert(std::size_t position, const BSString& text);

    BSString pszContent;
    BSString szFilename;
    bool fDirty = false;
};
