/*
 * Wraps profile queries for callers that want heap blocks, single settings or copies of entries.
 * Copying a whole application lists its keys, sends each through prfhCopyOneKey, and groups the
 * writes in one ProfileUpdate whose commit decides whether they succeeded.
 */
#include "rtl/helpers/data/prfh.h"

#include "rtl/helpers/data/prfh_common.h"
#include "rtl/helpers/heap.h"

using namespace os2;

namespace {

constexpr PCSZ National = "PM_National";
constexpr PCSZ Colors = "PM_Colors";
constexpr ULONG MaxColorText = 28;

} // namespace

PSZ prfhQueryKeysForApp(HINI profile, PCSZ application)
{
    const auto list = profileData(profile, application, nullptr);
    return list ? heap::copy(*list) : nullptr;
}

PSZ prfhQueryProfileData(HINI profile, PCSZ application, PCSZ key, ULONG* size)
{
    // Missing and empty data both become an empty string, so `size` is set to 0 in either case.
    const std::string data = profileData(profile, application, key).value_or("");
    if (size)
        *size = static_cast<ULONG>(data.size());
    return data.empty() ? nullptr : heap::copy(data);
}

CHAR prfhNationalChar(PCSZ application, PCSZ key, CHAR fallback)
{
    // The fallback is passed as a text of one character, the default for a missing entry.
    return profileString(HINI_USERPROFILE, application, key, {&fallback, 1})[0];
}

COUNTRYFORMAT* prfhNationalFormats(COUNTRYFORMAT* format)
{
    const auto code = [](PCSZ key) {
        return static_cast<ULONG>(PrfQueryProfileInt(HINI_USERPROFILE, National, key, 0));
    };
    if (format)
        *format = {.dateFormat = code("iDate"),
                   .timeFormat = code("iTime"),
                   .dateSeparator = prfhNationalChar(National, "sDate", '/'),
                   .timeSeparator = prfhNationalChar(National, "sTime", ':'),
                   .thousandsSeparator = prfhNationalChar(National, "sThousand", ',')};
    return format;
}

ULONG prfhSystemColor(PCSZ key, PCSZ fallback)
{
    char text[MaxColorText + 1];
    PrfQueryProfileString(HINI_USERPROFILE, Colors, key, fallback, text, sizeof text);
    PSZ rest = text;
    // Each call reads one number and moves `rest` behind it; where no digits are left it gives 0.
    // Red and green are read in statements of their own because the operands of + have no fixed
    // order. The text "255 128 0" gives 0xFF0000 + 0x8000 + 0, which is 0xFF8000.
    const auto next = [&rest] { return static_cast<ULONG>(std::strtoul(rest, &rest, 10)); };
    const ULONG red = next();
    const ULONG green = next();
    return (red << 16) + (green << 8) + next();
}

APIRET prfhCopyOneKey(HINI source, PCSZ application, PCSZ key, HINI target, PCSZ targetApplication)
{
    // Without a key the write would delete the target application.
    if (!application || !key)
        return PRFERR_DATASIZE;
    std::string data;
    if (const APIRET rc = prfh::readKey(source, application, key, data))
        return rc;
    return PrfWriteProfileData(target, targetApplication, key, data.data(), static_cast<ULONG>(data.size()))
               ? NO_ERROR
               : PRFERR_WRITE;
}

APIRET prfhCopyAllKeys(HINI source, PCSZ application, HINI target, PCSZ targetApplication, std::string* failedKey)
{
    // Every exit goes through here, so `failedKey` is emptied unless a key is to blame.
    const auto finish = [failedKey](APIRET rc, const std::string& key = {}) {
        if (failedKey)
            *failedKey = key;
        return rc;
    };
    const auto list = profileData(source, application, nullptr);
    if (!list)
        return finish(PRFERR_KEYSLIST);
    const auto keys = splitNames(*list);
    // Must come before the update, since the commit failure below names the first key.
    if (keys.empty())
        return finish(NO_ERROR);

    ProfileUpdate update(target);
    APIRET rc = NO_ERROR;
    auto key = keys.begin();
    // A failure leaves `key` at the entry that caused it. The keys before it are still committed:
    // if the second of three cannot be read, the first is written and the second is named. A
    // failed commit takes precedence over that error.
    while (key != keys.end() && !(rc = prfhCopyOneKey(source, application, key->c_str(), target, targetApplication)))
        ++key;
    // The keys reach the file together, so the first is the one that was not written.
    if (update.commit() != NO_ERROR)
        return finish(PRFERR_WRITE, keys.front());
    return rc ? finish(rc, *key) : finish(NO_ERROR);
}
