#pragma once
/// Other processes, started the way a user of the host would, in the test's system directory.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test {

struct Command {
    /// The first is a host path, or a name on PATH.
    std::vector<std::string> arguments;
    /// Added to the test's own environment.
    std::map<std::string, std::string> environment;
    std::string input;
    /// Empty for the current directory.
    std::filesystem::path directory;
    /// Whether it leads a process group of its own, which kill(-id, ...) signals as a terminal does its programs.
    bool ownGroup = false;
};

struct Outcome {
    /// The negated signal number when a signal ended the process.
    int exitCode;
    std::string output;
    std::string errors;
    long peakKilobytes;
};

/// A running process; killed, at the latest, when this is destroyed or the test ends.
class Process {
public:
    explicit Process(const Command& command);
    /// Runs a function in a forked copy of the test; its result is the exit code.
    explicit Process(const std::function<int()>& body);
    Process(const Process&) = delete;
    ~Process();

    int id() const { return m_id; }
    /// What it has written so far.
    std::string output() const;
    Outcome wait();
    /// kill -9
    Outcome kill();

private:
    int m_id = 0;
    int m_output;
    int m_errors;
};

inline Outcome run(const Command& command)
{
    return Process(command).wait();
}

/// Polls until the condition holds; false when it does not within a minute.
bool eventually(const std::function<bool()>& condition);

} // namespace test
