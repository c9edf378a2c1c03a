#pragma once
/// Other processes, started the way a user of the host would, in the test's system directory.

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

/// Where a process writes.
enum class Output {
    Captured, ///< standard output and errors each to a file of the test's
    Pipe,     ///< standard output through a pipe, whose reader can go away, as `| head` does
    Terminal, ///< all three streams on a pseudo-terminal whose foreground group the process leads, in a session of its
              ///< own, as a terminal's program does; typed input reaches it, and Ctrl+C there is the terminal's
};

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
    Output output = Output::Captured;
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
    explicit Process(const std::function<int()>& body, Output output = Output::Captured);
    Process(const Process&) = delete;
    ~Process();

    int id() const { return m_id; }
    /// Whether it has not ended yet.
    bool isRunning() const;
    /// Whether the signal no longer waits for a thread of the process to take it.
    bool hasTaken(int signal) const;
    /// What it has written so far; on a terminal, its errors too.
    std::string output() const;
    /// Lets the reader of the pipe or of the terminal go away: the process's next write there fails.
    void stopReading();
    /// Types on the terminal: "\x03" is Ctrl+C.
    void type(std::string_view text) const;
    /// Closes the terminal, as its window is closed.
    void hangUp() { stopReading(); }
    Outcome wait();
    /// kill -9
    Outcome kill();

private:
    int m_id = 0;
    int m_output;
    int m_errors;
    void read();

    Output m_kind;
    /// The end of the pipe or of the terminal that the test reads, and the thread that reads it, so that the process
    /// never waits for room there.
    int m_reader = -1;
    std::thread m_reading;
    std::atomic<bool> m_stopReading = false;
    mutable std::mutex m_lock;
    std::string m_read;
};

inline Outcome run(const Command& command)
{
    return Process(command).wait();
}

/// Whether a process of the host has the file open.
bool hasOpen(int process, const std::filesystem::path& file);

/// Polls until the condition holds; false when it does not within a minute.
bool eventually(const std::function<bool()>& condition);

/// While it lives, a program that runs flock on its file, "$OS2_ROOT/C/GATE" unless named, waits.
class Gate {
public:
    explicit Gate(const char* file = "C:\\GATE");
    Gate(const Gate&) = delete;
    ~Gate();

    /// Whether a process waits for it now.
    bool isWaitedFor() const;

private:
    int m_file;
};

} // namespace test
