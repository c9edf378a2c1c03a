#pragma once
/// Helpers for NUL-terminated 8-bit strings. A PSZ result is a new string that the caller releases with free(),
/// unless it is the caller's own buffer; a PCSZ result points into an argument. Case is that of A to Z only.

#include <os2/datetime.h>
#include <os2/files.h>

#include <string>
#include <string_view>

// Copies and small edits

extern "C" {
/// Null for null.
PSZ strhdup(PCSZ text);
/// Copies at most `count` characters and a NUL behind them; returns how many.
ULONG strhncpy0(PSZ target, PCSZ source, ULONG count);
PSZ strhSubstr(PCSZ begin, PCSZ end);
/// Null when either string is null or the offset lies behind the end.
PSZ strhins(PCSZ text, ULONG offset, PCSZ insertion);
/// Replaces the first occurrence at or behind `*offset` in a heap string, which may move, and sets the offset
/// behind the replacement. Returns the new length, 0 when nothing was replaced.
ULONG strhrpl(PSZ* text, ULONG* offset, PCSZ search, PCSZ replacement);
ULONG strhCount(PCSZ text, char character);
/// TRUE for an empty string too.
BOOL strhIsDecimal(PCSZ text);
/// The text inside the first pair of brackets, which may nest; brackets in double quotes do not count.
PSZ strhExtract(PCSZ text, char open, char close, PCSZ* behind);
}
PSZ strhBetweenChars(PCSZ text, char delimiter, PCSZ* behind);
/// Returns the number of spaces removed.
ULONG strhCollapseSpaces(PSZ text);
/// One more than the spaces; 0 for fewer than two characters.
ULONG strhCountWords(PCSZ text);
/// TRUE when anything changed.
BOOL strhLinesToSpaces(PSZ text);
/// Adds a string with its NUL to a heap block of `*size` bytes, which may be null and may move.
void strhAppendToList(PSZ* list, PCSZ text, ULONG* size);

// Searching

/// The entries of a skip table. It serves one search text; a flag that the caller keeps says whether it is built.
constexpr ULONG SkipTableSize = 256;

extern "C" {
/// strstr without regard to case; null when either argument is.
PCSZ strhistr(PCSZ text, PCSZ search);
/// The first occurrence that has the text's start or one of `beginSet` before it, and its end or one of `endSet`
/// behind it.
PCSZ strhFindWord(PCSZ text, PCSZ word, PCSZ beginSet, PCSZ endSet);
}
PCSZ strhFindBytes(PCSZ buffer, ULONG size, PCSZ search, ULONG length, ULONG* skipTable, BOOL* tableBuilt);
PCSZ strhFindStringI(PCSZ text, PCSZ search);
/// Moves the cursor to the next token, which begins before `end` and stops at `end` at the latest. NUL is a member of
/// both sets. Without such a token nothing changes.
BOOL strhNextToken(PCSZ* cursor, PCSZ end, PCSZ skipSet, PCSZ stopSet, PCSZ* tokenEnd);

namespace strh {
/// Whether the `length` characters at `at` are a word in the sense of strhFindWord.
bool isWord(std::string_view text, std::size_t at, std::size_t length, PCSZ beginSet, PCSZ endSet);
} // namespace strh

// Tags and attributes; tags.h has the rules. These functions also find a name inside a quoted value.

extern "C" {
/// Returns a tags::Status and, on success, moves `*offset` on. Each result may be null; `attributes` and the two
/// offsets are set whenever there is a whole opening tag, even on failure.
ULONG strhGetBlock(PCSZ text, ULONG* offset, PCSZ name, PSZ* content, PSZ* attributes, ULONG* tagOffset,
                   ULONG* contentOffset);
PCSZ strhFindAttribValue(PCSZ tag, PCSZ name);
/// Null for an empty value too. `offset` may be null; it receives the place of the first character returned.
PSZ strhGetTextAttr(PCSZ tag, PCSZ name, ULONG* offset);
/// Returns what strhFindAttribValue does; `*number` stays as it is unless the value is an unquoted number.
PCSZ strhGetNumAttribValue(PCSZ tag, PCSZ name, LONG* number);
}
PCSZ strhFindTagEnd(PCSZ open);

// Lines and keys. A key stands at the very start of a line, in any case, and its value is the rest of that line.

extern "C" {
PCSZ strhFindEOL(PCSZ text, ULONG* offset);
PCSZ strhFindNextLine(PCSZ text, ULONG* offset);
/// `allUpperCase`, which may be null, tells whether the text has the key without a lower-case letter.
PCSZ strhFindKey(PCSZ text, PCSZ key, BOOL* allUpperCase);
}
/// Returns the value's place and copies as much of it as fits into the buffer, which may be null.
PCSZ strhGetKeyValue(PCSZ text, PCSZ key, PSZ buffer, ULONG size);
/// Returns the value's place in the heap text, which may move; null when a line had to be added. With `respectCase`,
/// a key in upper case gets its value in upper case.
PCSZ strhSetKeyValue(PSZ* text, PCSZ key, PCSZ value, BOOL respectCase);
BOOL strhDeleteKey(PSZ text, PCSZ key);

// Numbers, dates and times

constexpr ULONG DateMonthDayYear = 0;
constexpr ULONG DateDayMonthYear = 1;
constexpr ULONG DateYearMonthDay = 2;
constexpr ULONG DateYearDayMonth = 3;
constexpr ULONG Time12Hours = 0;
constexpr ULONG Time24Hours = 1;

/// Room for any date or time, and for any ULONG with its separators.
constexpr ULONG FormatBufferSize = 24;

extern "C" {
PSZ strhThousandsULong(PSZ buffer, ULONG number, char separator);
/// Rounds down. strh::thousands needs no guess at the room that the number takes.
PSZ strhThousandsDouble(PSZ buffer, double number, char separator);
/// Either buffer may be null. These three return the length of the last text written.
ULONG strhDateTime(PSZ date, PSZ time, const DATETIME* moment, ULONG dateFormat, char dateSeparator, ULONG timeFormat,
                   char timeSeparator);
ULONG strhFileDate(PSZ buffer, const FDATE* date, ULONG format, char separator);
ULONG strhFileTime(PSZ buffer, const FTIME* time, ULONG format, char separator);
}
/// Two decimals below 100, one below 1000, else thousands separators; then the unit.
PSZ strhFormatSize(PSZ buffer, double number, PCSZ unit, char separator);
/// Eight bytes to a line; null for no bytes and no indent.
PSZ strhHexDump(const void* data, ULONG size, ULONG indent);

namespace strh {
/// The number rounded down, with the separator between groups of three digits.
std::string thousands(double number, char separator);
} // namespace strh

// File-name patterns

constexpr ULONG MatchPosix = 0x00;
constexpr ULONG MatchOs2 = 0x01;
constexpr ULONG MatchDos = 0x02;
constexpr ULONG MatchStyleMask = 0x0F;
constexpr ULONG MatchNoEscape = 0x10; ///< a backslash is an ordinary character
constexpr ULONG MatchPathName = 0x20; ///< POSIX: no wildcard matches '/'
constexpr ULONG MatchPeriod = 0x40;   ///< POSIX: no wildcard matches a leading period
constexpr ULONG MatchIgnoreCase = 0x80;
constexpr ULONG MatchPathPrefix = 0x100; ///< the name may go on behind a separator

constexpr ULONG NameMatches = 0;
constexpr ULONG NameDiffers = 1;
constexpr ULONG NameMatchError = 2;

ULONG strhMatchFileName(PCSZ pattern, PCSZ name, ULONG flags);
/// In the OS/2 style, without regard to case.
BOOL strhMatchesFileName(PCSZ pattern, PCSZ name);
