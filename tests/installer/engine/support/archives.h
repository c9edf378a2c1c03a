#pragma once
/// Archives for the engine's tests.

#include "installer/engine/globals.h"
#include "tests/support/system.h"

#include <ostream>

/// Has a failed test show the text, not a list of characters.
inline void PrintTo(const BSString& text, std::ostream* stream)
{
    *stream << '"' << text << '"';
}

namespace test {

/// Points G_messageFile at the built dorvak.tmf.
void useMessageFile();

/// A script with these contents of HEAD and BODY, each of which begins on a line of its own: 3 for HEAD's.
std::string script(std::string_view head, std::string_view body = {});

/// The block of package V\A\P<index>\1\0 with the title "P<index>" and the target C:\APP<index>. The attributes that
/// are given come first, so they hold over these.
std::string pck(int index, std::string_view attributes = {});

/// Writes an archive anew; package n has the files of element n - 1. Without any, packages 1 to 3 have one file each.
void writeArchive(const std::string& path, const std::string& scriptText, std::vector<Tree> packages = {},
                  std::string_view basePath = {});

} // namespace test
