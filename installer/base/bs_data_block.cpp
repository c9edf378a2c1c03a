#include "installer/base/bs_data_block.h"

#include <algorithm>

BSDataBlock::BSDataBlock(const std::vector<BSString>& strings)
{
    for (const BSString& text : strings)
        appendString(text);
}

void BSDataBlock::appendConcat(std::string_view first, std::string_view second)
{
    m_data.append(first).append(second).push_back('\0');
}

bool BSDataBlock::removeString(std::string_view text)
{
    auto entries = strings();
    const auto found = std::ranges::find(entries, BSString(text));
    if (found == entries.end())
        return false;
    entries.erase(found);
    *this = BSDataBlock(entries);
    return true;
}

std::vector<BSString> BSDataBlock::strings() const
{
    std::vector<BSString> entries;
    for (std::size_t at = 0; at < m_data.size(); at += entries.back().size() + 1)
        entries.emplace_back(m_data.c_str() + at);
    return entries;
}

BOOL BSDataBlock::writeKey(HINI profile, PCSZ application, PCSZ key) const
{
    return PrfWriteProfileData(profile, application, key, hasData() ? m_data.data() : nullptr, m_data.size());
}

BOOL BSDataBlock::readKey(HINI profile, PCSZ application, PCSZ key)
{
    const auto data = os2::profileData(profile, application, key);
    m_data = data.value_or("");
    return data.has_value();
}
