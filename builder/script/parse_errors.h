#pragma once

#include <os2/types.h>

#include <string>
#include <vector>

enum class SCErrorCode : USHORT {
    NoPackage = 2,
    NoIndex = 3,
    NoPackageId = 4,
    NoText = 5, ///< TITLE, TARGET or EXECUTE
    NoKeywords = 7,
    NoRequires = 8,
    RequiresNoFourthBackslash = 9,
    RequiresNoThirdBackslash = 10,
    RequiresNoBackslash = 11,
    RequiresNoSecondBackslash = 12,
    NoClearProfile = 14,
    ProfilePartTooLong = 15,
    NoConfigSys = 16,
    NoRegisterClass = 17,
    NoReplaceClass = 18,
    NoCreateObject = 19,
    CreateObjectNoSecondBar = 21,
    CreateObjectNoBar = 22,
    NoKillProcess = 23,
    NoWriteProfile = 24,
    WriteProfileTooLong = 25,
    WriteProfileNoBackslash = 26,
    WriteProfileNoSecondBackslash = 27,
    WriteProfileNoBar = 28,
};

struct SCParseError {
    SCErrorCode code;
    /// Whatever the reader's caller passed.
    ULONG callerNumber;
    /// The text that was being read.
    std::string text;
};

using SCParseErrors = std::vector<SCParseError>;

/// Returns the new count.
std::size_t addParseError(SCParseError record, SCParseErrors& errors);

/// The arguments of one call of a reader, for recording its errors.
struct SCReading {
    PCSZ text;
    SCParseErrors* errors;
    ULONG callerNumber;

    /// Records the error if the caller wants errors.
    void report(SCErrorCode code) const;
    /// The same for an error that ends the reading; returns the reader's result.
    PCSZ fail(SCErrorCode code) const;
};
