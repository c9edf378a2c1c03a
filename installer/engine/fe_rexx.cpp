/*
 * Keeps the REXX macros of a script and replaces the calls to them in a text by what they return.
 * Macros have to be stored before a text with calls is expanded. Expansion goes through the text
 * from left to right, splits a call into name and arguments, runs the macro and puts the result in
 * its place. It then goes on at the start of that result, so calls inside results are expanded
 * too, and CallChain stops those that would go on without end.
 */
#include "installer/engine/fe_rexx.h"

#include "installer/base/exceptions.h"
#include "installer/engine/decimal.h"
#include "installer/engine/fe_script_tag.h"
#include "installer/engine/user_interface.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"

#include <os2/environment.h>
#include <os2/rexx.h>

#include <utility>

namespace {

constexpr auto npos = std::string_view::npos;

constexpr std::string_view CallStart = "=(\"";
constexpr std::string_view CallEnd = "\")";

/// In this order they turn indented lines into one line of clauses.
constexpr std::pair<std::string_view, std::string_view> Normalisations[] = {
    {"\r\n", "\n"}, {"\n    ", "\n"}, {"\n ", "\n"}, {" \n", "\n"}, {",\n", ""}, {"\n", ";"}};

using Arguments = std::vector<std::string>;

// A missing argument reads as an empty one. The view points into the vector, which has to outlive
// it.
std::string_view argument(const Arguments& arguments, std::size_t index)
{
    return index < arguments.size() ? arguments[index] : std::string_view();
}

/// Without a value, the variable is removed.
ULONG putEnv(const Arguments& arguments, std::string& result)
{
    if (argument(arguments, 0).empty())
        return RXCALL_INVALID;
    // REXX code gets "0" for success and "1" for failure. RXCALL_INVALID is kept for a call
    // without a name, which REXX treats as an error in the calling code.
    result = os2::setEnvironment(ascii::upper(arguments[0]), argument(arguments, 1)) == NO_ERROR ? "0" : "1";
    return RXCALL_VALID;
}

ULONG getEnv(const Arguments& arguments, std::string& result)
{
    if (argument(arguments, 0).empty())
        return RXCALL_INVALID;
    DosScanEnv(arguments[0], result);
    return RXCALL_VALID;
}

ULONG showMessage(const Arguments& arguments, std::string& result)
{
    const ULONG style = leadingDecimal(argument(arguments, 2));
    result = std::to_string(guiMessageBox(argument(arguments, 0), argument(arguments, 1), style));
    return RXCALL_VALID;
}

constexpr std::pair<PCSZ, RexxFunctionHandler*> Functions[] = {
    {"DvrexxPutEnv", putEnv}, {"DvrexxGetEnv", getEnv}, {"DvrexxShowMessage", showMessage}};

/// The calls out of whose results the text in hand has come.
class CallChain {
public:
    /// Throws when the call repeats one of those, or goes on changing and growing. Places are counted from the end
    /// of the text, which no replacement moves.
    void enter(const BSString& call, std::size_t fromStart, std::size_t fromEnd)
    {
        // A call that starts at or behind the end of a result did not come out of it, so that link
        // is dropped. In =("A")=("A") the first call ends 6 characters before the end of the text;
        // whatever it returns, the second starts at 6, so the link goes and the second A is no
        // repetition.
        while (!m_links.empty() && fromStart <= m_links.back().resultEnd)
            m_links.pop_back();

        const bool repeats = std::ranges::find(m_links, call, &Link::call) != m_links.end();
        // A macro that returns its own call is caught by the repetition. One whose calls differ
        // each time, say by a growing argument, is caught by the depth or the length. The length
        // counts only inside a chain, so a long script may have calls of its own.
        if (repeats || m_links.size() >= MaxDepth || (!m_links.empty() && fromStart > MaxLength))
            throw FEFatalErrorExcpt(msg::EndlessRexxCall, {repeats ? call : m_links.front().call});
        m_links.push_back({call, fromEnd});
    }

private:
    static constexpr std::size_t MaxDepth = 256;
    static constexpr std::size_t MaxLength = 1 << 20;

    // `resultEnd` is the distance from the end of the result to the end of the text.
    struct Link {
        BSString call;
        std::size_t resultEnd;
    };
    std::vector<Link> m_links;
};

} // namespace

FERexx::FERexx(Calls calls) : m_calls(calls)
{
    // A LookUp object runs no macro and so registers nothing; the destructor makes the same
    // distinction.
    if (m_calls == Calls::Run)
        for (const auto& [name, handler] : Functions)
            RexxRegisterFunctionExe(name, handler);
}

FERexx::~FERexx()
{
    if (m_calls == Calls::Run)
        for (const auto& function : Functions)
            RexxDeregisterFunction(function.first);
}

ULONG FERexx::collectMacros(std::string_view script)
{
    ULONG count = 0;
    std::size_t from = 0;
    while (const auto block = findScriptBlock(script, "REXX", from)) {
        // Set before the NAME is looked at, so that a block without one is passed over and the
        // search still moves on.
        from = block.next;
        if (const auto name = tags::findAttribute(block.tag, "NAME", tags::QuotedValues::Skipped)) {
            storeMacro(ascii::upper(name->text), block.content);
            ++count;
        }
    }
    return count;
}

// The name is stored as given. runCall looks names up in upper case, so a macro meant for calls in
// a text needs an upper-case name.
void FERexx::storeMacro(const BSString& name, BSString text)
{
    // Line breaks become semicolons last, because the earlier steps search for them: "a = 1\r\n
    // say a" ends as "a = 1;say a".
    for (const auto& [search, replacement] : Normalisations)
        text.replaceAll(search, replacement);
    m_macros[name] = std::move(text);
}

FERexx::Result FERexx::runMacro(const BSString& name, std::string_view arguments, BSString& result) const
{
    // Cleared first, so that a failed call leaves an empty result, which expandCalls then inserts.
    result.clear();
    if (name.empty())
        return NoName;
    const auto macro = m_macros.find(name);
    if (macro == m_macros.end())
        return UnknownMacro;
    if (m_calls == Calls::LookUp)
        return Success;

    std::string returned;
    if (RexxStart(name.c_str(), macro->second, arguments, returned) != 0)
        return InterpreterFailed;
    // A NUL would split the value in two in the database.
    result = returned.substr(0, returned.find('\0'));
    return Success;
}

FERexx::Result FERexx::storeAndRun(const BSString& name, const BSString& text, std::string_view arguments,
                                   BSString& result)
{
    // The macro stays stored after the run and can be called again by its name.
    storeMacro(name, text);
    return runMacro(name, arguments, result);
}

FERexx::Result FERexx::runCall(const BSString& call, BSString& result) const
{
    // Everything behind the first blank is one argument string: "copy a b" runs COPY with "a b". A
    // call that begins with a blank has no name and fails with NoName.
    const auto blank = call.find(' ');
    return runMacro(ascii::upper(call.substr(0, blank)), blank == npos ? BSString() : call.substr(blank + 1), result);
}

bool FERexx::expandCalls(BSString& text, int* failOffset, BSString* failText) const
{
    int firstFailure = -1;
    BSString failedCall;
    CallChain chain;
    for (auto start = text.find(CallStart); start != npos; start = text.find(CallStart, start)) {
        const auto inner = start + CallStart.size();
        const auto close = text.find(CallEnd, inner);
        // An opening without its end is ordinary text, and nothing behind it can be a call either.
        if (close == npos)
            break;
        const auto end = close + CallEnd.size();
        const BSString call = text.substr(inner, close - inner);
        // The distances from the end are taken before the replacement changes the length of the
        // text.
        chain.enter(call, text.size() - start, text.size() - end);

        BSString result;
        if (runCall(call, result) != Success && firstFailure < 0) {
            // Counted in the text as it stands now, in which earlier results may already have
            // moved the call.
            firstFailure = static_cast<int>(inner);
            failedCall = call;
        }
        // An unreplaced call must be skipped, or the search would find it again. After a
        // replacement `start` stays, so that the result itself is searched.
        if (m_calls == Calls::LookUp)
            start = end;
        else
            text.replace(start, end - start, result);
    }

    if (failOffset)
        *failOffset = firstFailure;
    if (failText)
        *failText = failedCall;
    return firstFailure < 0;
}

bool FERexx::expandCalls(PSZ* text, int* failOffset, PSZ* failText) const
{
    BSString expanded = *text;
    BSString failedCall;
    const bool succeeded = expandCalls(expanded, failOffset, &failedCall);
    // The copy takes its place before the old text is freed, so `*text` must have come from
    // malloc. If the expansion throws, `*text` is still the old one.
    std::free(std::exchange(*text, heap::copy(expanded)));
    if (failText)
        *failText = succeeded ? nullptr : heap::copy(failedCall);
    return succeeded;
}
