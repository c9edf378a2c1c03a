#pragma once
/// The user interface of the engine's tests: it records what it is shown and answers from a list.

#include "installer/engine/fe_var_prompt.h"
#include "installer/engine/user_interface.h"

#include <deque>
#include <functional>
#include <vector>

namespace test {

struct ScriptedUi {
    struct Box {
        BSString title;
        BSString text;
        ULONG style;
    };

    /// For the boxes that offer a choice. When there is none left, they are refused.
    std::deque<ULONG> answers;
    /// For the variable prompt. When there is none left, it is cancelled.
    std::deque<BSString> values;
    /// Is called when the prompt asks, before it is answered.
    std::function<void()> onPrompt;
    /// Is called with each box before it is answered; it may throw, as a failing window would.
    std::function<void(const BSString& text)> onBox;
    std::function<CodePageResult(ULONG codePage, BSString& script)> switchCodePage;
    /// Is called on the database thread.
    std::function<ULONG(db::Event, const FEDBProgress*, USERVALUE)> databaseCallback;

    std::vector<Box> boxes;
    std::vector<FEVarPrompt> prompts;
    std::vector<InstallStep> steps;
    std::vector<FEJobBase*> redrawnJobs;
};

inline ScriptedUi ui;

} // namespace test
