#pragma once

#include "installer/base/bs_string.h"

#include <os2/profiles.h>

#include <vector>

/// One profile value: raw bytes, or a list of texts laid end to end, each with its NUL.
class BSDataBlock {
public:
    BSDataBlock() = default;
    explicit BSDataBlock(const std::vector<BSString>& strings);

    void append(std::string_view bytes) { m_data += bytes; }
    void appendString(std::string_view text) { appendConcat(text, {}); }
    /// Adds the two texts as one entry.
    void appendConcat(std::string_view first, std::string_view second);
    /// Takes out the first entry that equals the text; false when there is none.
    bool removeString(std::string_view text);

    bool hasData() const { return !m_data.empty(); }
    std::string_view bytes() const { return m_data; }
    std::vector<BSString> strings() const;

    /// An empty block deletes the key.
    BOOL writeKey(HINI profile, PCSZ application, PCSZ key) const;
    /// Whether the key exists; if not, the block is left empty.
    BOOL readKey(HINI profile, PCSZ application, PCSZ key);

private:
    std::string m_data;
};
