#pragma once
/// Reading and copying profile entries. prfh_save.h rewrites whole profiles.

#include <os2/profiles.h>

#include <string>

constexpr APIRET PRFERR_DATASIZE = 10001;
constexpr APIRET PRFERR_READ = 10003;
constexpr APIRET PRFERR_WRITE = 10004;
constexpr APIRET PRFERR_APPSLIST = 10005;
constexpr APIRET PRFERR_KEYSLIST = 10006;
constexpr APIRET PRFERR_ABORTED = 10007; ///< cancelled, or the profiles' names cannot be queried
constexpr APIRET PRFERR_INVALID_FILE_NAME = 10008;

struct COUNTRYFORMAT {
    ULONG dateFormat;
    ULONG timeFormat;
    CHAR dateSeparator;
    CHAR timeSeparator;
    CHAR thousandsSeparator;
};

extern "C" {

/// A heap block with the keys of an application (for null: all applications), each with its NUL, then an empty name.
/// Null when there is no such application.
PSZ prfhQueryKeysForApp(HINI profile, PCSZ application);
/// A heap block with a key's data and, not counted in `size` (which may be null), a NUL. Null for missing or empty
/// data.
PSZ prfhQueryProfileData(HINI profile, PCSZ application, PCSZ key, ULONG* size);
}

/// The first character of a text of the user profile.
CHAR prfhNationalChar(PCSZ application, PCSZ key, CHAR fallback);
/// Fills in the user's country settings and returns the record.
COUNTRYFORMAT* prfhNationalFormats(COUNTRYFORMAT* format);
/// One of the user's colours as 0xRRGGBB. It is stored, like `fallback`, as three decimal numbers.
ULONG prfhSystemColor(PCSZ key, PCSZ fallback);

APIRET prfhCopyOneKey(HINI source, PCSZ application, PCSZ key, HINI target, PCSZ targetApplication);
/// Stops at the first failure and names its key in `failedKey`, which may be null.
APIRET prfhCopyAllKeys(HINI source, PCSZ application, HINI target, PCSZ targetApplication, std::string* failedKey);
