/*
 * Gives the test process a temporary directory that stands for the system, and reads and writes
 * files there by drive path. createSystem() must run first: it sets root, from which hostPath()
 * builds the host paths that the other functions work on, and exports it to the programs that
 * tests start.
 */
#include "tests/support/system.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace test {
namespace {

fs::path root;
pid_t owner;

void removeSystem()
{
    std::error_code ignored;
    // A forked copy that exits normally runs this handler too and must leave the directory to its
    // parent.
    if (getpid() == owner)
        fs::remove_all(root, ignored);
}

std::string readHostFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    return (std::ostringstream() << file.rdbuf()).str();
}

} // namespace

void createSystem()
{
    // Resolved, so that paths below it equal those that /proc shows for open files. mkdtemp writes
    // the final name over the X's in place.
    std::string pattern = fs::canonical(fs::temp_directory_path()) / "dorvak-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create " + pattern);
    root = pattern;
    owner = getpid();
    std::atexit(removeSystem);

    setenv("OS2_ROOT", root.c_str(), 1);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "OS2_ANSWERS", "TEMP"})
        unsetenv(name);
    // A test program does not lie beside the command processor, as the shipped ones do.
    const char* path = getenv("PATH");
    setenv("PATH", (binDirectory().string() + ':' + (path ? path : "/usr/bin")).c_str(), 1);
    fs::create_directory(root / "C");
    fs::current_path(root / "C");
}

const fs::path& systemDirectory()
{
    return root;
}

fs::path hostPath(std::string_view drivePath)
{
    std::string path(drivePath);
    // C:\GATE loses the character at index 1, the colon, and becomes C/GATE below root; the path
    // must therefore begin with a drive.
    path.erase(1, 1);
    std::ranges::replace(path, '\\', '/');
    return root / path;
}

fs::path binDirectory()
{
    return DORVAK_BIN_DIR;
}

void writeFile(std::string_view drivePath, std::string_view content)
{
    const fs::path path = hostPath(drivePath);
    fs::create_directories(path.parent_path());
    // The flush brings a failed write, as on a full disk, to light here.
    if (!(std::ofstream(path, std::ios::binary) << content << std::flush))
        throw std::runtime_error("cannot write " + path.string());
}

void writeProgram(std::string_view drivePath, std::string_view script)
{
    writeFile(drivePath, "#!/bin/sh\n" + std::string(script) + '\n');
    fs::permissions(hostPath(drivePath), fs::perms::owner_exec, fs::perm_options::add);
}

std::string readFile(std::string_view drivePath)
{
    return readHostFile(hostPath(drivePath));
}

bool exists(std::string_view drivePath)
{
    return fs::exists(hostPath(drivePath));
}

std::vector<std::string> namesIn(std::string_view drivePath)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(hostPath(drivePath)))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

Tree readTree(std::string_view drivePath)
{
    Tree tree;
    const fs::path top = hostPath(drivePath);
    // A missing directory gives an empty tree; empty directories below it leave no entry either.
    if (!fs::exists(top))
        return tree;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        std::string name = entry.path().lexically_relative(top);
        std::ranges::replace(name, '/', '\\');
        if (entry.is_regular_file())
            tree[name] = readHostFile(entry);
    }
    return tree;
}

std::string noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    // Each byte is the low 8 bits of a number whose sequence the C++ standard fixes for a seed.
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

} // namespace test
