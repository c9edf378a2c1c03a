#pragma once

#include "installer/base/bs_string.h"

#include <map>

/// The REXX blocks of a run's scripts, and their calls, which are written =("name arguments"). While it lives, REXX
/// code has the functions DvrexxPutEnv, DvrexxGetEnv and DvrexxShowMessage.
class FERexx {
public:
    enum Result : ULONG { Success, NoName, UnknownMacro, InterpreterFailed };
    /// What becomes of a call: its macro's result, or, for a script that is only being checked, nothing: the macro is
    /// looked up, no REXX code runs, and the call stays as it is written.
    enum class Calls { Run, LookUp };

    explicit FERexx(Calls calls = Calls::Run);
    FERexx(const FERexx&) = delete;
    FERexx& operator=(const FERexx&) = delete;
    virtual ~FERexx();

    /// Stores each REXX block that has a NAME, in upper case, and returns their number.
    ULONG collectMacros(std::string_view script);
    /// Makes one line of the text and stores it, in place of an earlier one of that name.
    void storeMacro(const BSString& name, BSString text);

    Result runMacro(const BSString& name, std::string_view arguments, BSString& result) const;
    Result storeAndRun(const BSString& name, const BSString& text, std::string_view arguments, BSString& result);

    /// Replaces each call by its result, also those in results, and a failed one by nothing. Returns whether all
    /// succeeded. Of the first that did not, `failOffset` gets the offset of its name (else -1) and `failText` what
    /// stood between its quotes; either may be null. Throws FEFatalErrorExcpt for a call that would never end.
    bool expandCalls(BSString& text, int* failOffset, BSString* failText) const;
    /// The same for heap texts, which the caller frees; `*failText` is null when nothing failed.
    bool expandCalls(PSZ* text, int* failOffset, PSZ* failText) const;

private:
    Result runCall(const BSString& call, BSString& result) const;

    std::map<std::string, BSString> m_macros;
    Calls m_calls;
};
