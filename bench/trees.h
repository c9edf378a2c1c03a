#pragma once
/// The trees that the archive and the installer are measured on.

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct SampleTree {
    std::string name;
    std::filesystem::path directory;
};

/// Some thousand small real files, and one binary of 35 MB.
std::vector<SampleTree> sampleTrees();

/// A new directory with that many tiny files.
std::filesystem::path manyFiles(int count);

/// Removes a directory, if it is there, and lets the disk settle so that the next measurement does not pay for it.
void clear(const std::filesystem::path& directory);

/// Runs dvktool, which must succeed, and returns its peak memory in kilobytes.
long dvktool(std::vector<std::string> arguments);

} // namespace bench
