#pragma once
/// The temporary system directory that each test process runs in, with C:\ as the current directory.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// Makes a fresh system directory the process's own and removes it at exit. Every main() here calls it first.
void createSystem();

/// The host path of the system directory.
const std::filesystem::path& systemDirectory();
/// The host path for a full drive path in its exact case, worked out without the layer.
std::filesystem::path hostPath(std::string_view drivePath);
/// The host path of build/bin.
std::filesystem::path binDirectory();

/// Writes a file, creating its directories.
void writeFile(std::string_view drivePath, std::string_view content);
/// Writes a program: a script for the host's shell.
void writeProgram(std::string_view drivePath, std::string_view script);
/// Throws when the file cannot be read.
std::string readFile(std::string_view drivePath);
bool exists(std::string_view drivePath);
/// The names of everything in a directory, hidden files too, in order.
std::vector<std::string> namesIn(std::string_view drivePath);

/// The content of every file below a directory, by its relative path with backslashes.
using Tree = std::map<std::string, std::string>;
Tree readTree(std::string_view drivePath);

/// Bytes that do not compress; the same for the same seed.
std::string noise(std::size_t size, unsigned seed = 1);

} // namespace test
