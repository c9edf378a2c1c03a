#pragma once

#include "platform/cmd/command_line.h"
#include "platform/cmd/interruption.h"

#include <os2/programs.h>

namespace cmd {

/// The exit code for a command that could not be carried out.
constexpr int Failure = 1;

/// Carries out commands. One that fails says why on standard error, and a command file goes on after it. Once an end
/// signal has come, it starts no further program or line.
class Interpreter {
public:
    explicit Interpreter(Interruption& interruption) : m_interruption(interruption) {}

    /// Returns the code given to EXIT, or else that of the last program or failed command.
    int run(std::string_view line);

private:
    /// What a line is carried out in: a command file with its name and arguments, or the command line without any.
    struct Context {
        std::vector<std::string> arguments;
        os2::Redirection streams;
        int depth = 0;
    };

    enum class Flow { Next, LeaveFile, Exit };

    Flow runLine(std::string_view line, const Context& outer);
    Flow runCommand(std::string_view command, bool hasOperator, const Context& context);
    Flow runFile(const std::string& path, std::string_view parameters, const Context& caller);
    void runProgram(const std::string& path, std::string_view parameters, const Context& context);

    void echo(std::string_view text, const Context& context);
    void set(std::string_view assignment, const Context& context);
    void exit(std::string_view code, const Context& context);

    void printLine(std::string_view text, const Context& context);
    void fail(std::string_view subject, std::string_view reason, const Context& context);
    void fail(std::string_view subject, APIRET error, const Context& context);

    Interruption& m_interruption;
    bool m_echo = true;
    int m_exitCode = 0;
};

} // namespace cmd
