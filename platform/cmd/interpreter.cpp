#include "platform/cmd/interpreter.h"

#include <os2/codepages.h>
#include <os2/console.h>
#include <os2/environment.h>
#include <os2/error_texts.h>
#include <os2/files.h>

#include <algorithm>
#include <charconv>

namespace cmd {
namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr char EndOfFile = '\x1A';
constexpr int MaxDepth = 32;
constexpr unsigned LargestExitCode = 255;

/// Where a redirection leads, open for the length of one command.
class Target : public os2::File {
public:
    APIRET open(const std::string& name, bool append)
    {
        if (const APIRET error = os2::openDevice(name, &m_handle); error != ERROR_FILE_NOT_FOUND)
            return error;
        const ULONG ifExists = append ? OPEN_ACTION_OPEN_IF_EXISTS : OPEN_ACTION_REPLACE_IF_EXISTS;
        const APIRET error =
            File::open(name, OPEN_ACTION_CREATE_IF_NEW | ifExists, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE);
        return error == NO_ERROR && append ? seek(size()) : error;
    }
};

APIRET writeLine(std::string_view text, HFILE file, void (*console)(std::string_view))
{
    const std::string line = std::string(text) += LineEnd;
    if (file != NULLHANDLE)
        return DosWrite(file, line.data(), static_cast<ULONG>(line.size()), nullptr);
    console(line);
    return NO_ERROR;
}

std::string_view takeLine(std::string_view& text)
{
    auto line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return skipBlanks(line);
}

bool isRemark(std::string_view line)
{
    return os2::equalIgnoringCase(takeWord(line), "REM");
}

} // namespace

int Interpreter::run(std::string_view line)
{
    runLine(skipBlanks(line), {});
    return m_exitCode;
}

Interpreter::Flow Interpreter::runLine(std::string_view line, const Context& outer)
{
    if (m_interruption.hasCome())
        return Flow::Exit;
    if (line.starts_with('@'))
        line.remove_prefix(1);
    else if (m_echo && outer.depth > 0 && !line.empty())
        printLine(line, outer);
    if (isRemark(line))
        return Flow::Next;

    const CommandLine parsed = parseCommandLine(line);
    Context context = outer;
    const auto redirect = [&](Target& target, const Redirect& to, HFILE& stream) {
        const std::string name = expand(to.target, outer.arguments);
        const APIRET error = name.empty() || name.starts_with('&') ? ERROR_INVALID_NAME : target.open(name, to.append);
        if (error != NO_ERROR)
            fail('>' + name, error, outer);
        stream = target.handle();
        return error == NO_ERROR;
    };

    Target output, errors;
    if (parsed.output && !redirect(output, *parsed.output, context.streams.output))
        return Flow::Next;
    if (parsed.errors) {
        const bool joined = parsed.errors->target == SameAsOutput;
        if (joined && context.streams.output != NULLHANDLE)
            context.streams.errors = context.streams.output;
        else if (!redirect(errors, joined ? Redirect{"CON"} : *parsed.errors, context.streams.errors))
            return Flow::Next;
    }
    return runCommand(expand(parsed.command, outer.arguments), parsed.hasOperator, context);
}

Interpreter::Flow Interpreter::runCommand(std::string_view command, bool hasOperator, const Context& context)
{
    std::string name = takeWord(command);
    const bool called = os2::equalIgnoringCase(name, "CALL");
    if (called)
        name = takeWord(command);
    const std::string keyword = os2::upperCase(name);

    if (keyword.empty())
        return Flow::Next;
    if (keyword == "EXIT") {
        exit(takeWord(command), context);
        return Flow::Exit;
    }

    std::string path;
    if (keyword == "ECHO")
        echo(command, context);
    else if (keyword == "ECHO.")
        printLine(command, context);
    else if (keyword == "SET")
        set(skipBlanks(command), context);
    else if (hasOperator)
        fail(name, "<, | and & are not supported. Put an argument that holds one in quotes.", context);
    else if (const APIRET error = os2::findProgram(name, path))
        fail(name, error, context);
    else if (!os2::isCommandFile(path))
        runProgram(path, command, context);
    else if (runFile(path, command, context) == Flow::Exit)
        return Flow::Exit;
    else if (!called)
        return Flow::LeaveFile;
    return Flow::Next;
}

Interpreter::Flow Interpreter::runFile(const std::string& path, std::string_view parameters, const Context& caller)
{
    if (caller.depth == MaxDepth) {
        fail(path, "Command files are nested too deeply.", caller);
        return Flow::Exit;
    }
    std::string content;
    if (const APIRET error = os2::readFile(path, content)) {
        fail(path, error, caller);
        return Flow::Next;
    }
    // Its lines must not be taken for the names of programs.
    if (content.starts_with("/*")) {
        fail(path, "The command processor does not run REXX programs.", caller);
        return Flow::Next;
    }

    Context context{os2::splitArguments(parameters), caller.streams, caller.depth + 1};
    context.arguments.insert(context.arguments.begin(), path);
    Flow flow = Flow::Next;
    for (auto rest = std::string_view(content).substr(0, content.find(EndOfFile)); flow == Flow::Next && !rest.empty();)
        flow = runLine(takeLine(rest), context);
    return flow;
}

void Interpreter::runProgram(const std::string& path, std::string_view parameters, const Context& context)
{
    if (m_interruption.hasCome())
        return;
    RESULTCODES result;
    const APIRET error =
        DosExecPgm(path, parameters, &result, context.streams, [&](PID program) { m_interruption.follow(program); });
    m_interruption.follow(0);
    if (error != NO_ERROR)
        return fail(path, error, context);
    if (result.codeTerminate != TC_EXIT)
        fail(path, result.codeTerminate == TC_TRAP ? "The program has trapped." : "The program was killed.", context);
    m_exitCode = static_cast<int>(result.codeResult);
}

void Interpreter::echo(std::string_view text, const Context& context)
{
    const auto words = os2::splitArguments(os2::upperCase(text));
    if (words.empty())
        printLine(m_echo ? "ECHO is on." : "ECHO is off.", context);
    else if (words.size() == 1 && (words.front() == "ON" || words.front() == "OFF"))
        m_echo = words.front() == "ON";
    else
        printLine(text.substr(1), context);
}

void Interpreter::set(std::string_view assignment, const Context& context)
{
    const auto equals = assignment.find('=');
    const std::string name = os2::upperCase(assignment.substr(0, equals));
    if (equals != assignment.npos) {
        if (const APIRET error = os2::setEnvironment(name, assignment.substr(equals + 1)))
            fail("SET", error, context);
    } else if (name.empty()) {
        for (const auto& entry : os2::environment())
            printLine(entry, context);
    } else if (std::string value; const APIRET error = DosScanEnv(name, value)) {
        fail(name, error, context);
    } else {
        printLine(name + '=' + value, context);
    }
}

void Interpreter::exit(std::string_view code, const Context& context)
{
    if (code.empty())
        return;
    unsigned number = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), number);
    if (error != std::errc() || end != code.data() + code.size())
        return fail("EXIT", ERROR_INVALID_PARAMETER, context);
    // The host keeps eight bits, which would make 256 a success.
    m_exitCode = static_cast<int>(std::min(number, LargestExitCode));
}

void Interpreter::printLine(std::string_view text, const Context& context)
{
    if (const APIRET error = writeLine(text, context.streams.output, os2::print))
        fail("Output", error, context);
}

void Interpreter::fail(std::string_view subject, std::string_view reason, const Context& context)
{
    // What an end signal has done, such as end the program or take the output's reader away, needs no word: the
    // process ends by the signal, and that tells its parent.
    if (!m_interruption.hasCome())
        writeLine(std::string(subject) + ": " + std::string(reason), context.streams.errors, os2::printError);
    m_exitCode = Failure;
}

void Interpreter::fail(std::string_view subject, APIRET error, const Context& context)
{
    std::string text;
    DosGetMessage(error, os2::SystemMessageFile, text);
    fail(subject, text.substr(0, text.find(LineEnd)), context);
}

} // namespace cmd
