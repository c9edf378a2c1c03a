#pragma once
/// How a worker thread talks to its dialog. It never touches a window: it posts messages, and when it needs an answer
/// it waits for the one event semaphore that all workers share. Only one worker runs at a time.

#include "installer/base/bs_string.h"

#include <os2/messages.h>

void guiOpenWorkerLink();
void guiCloseWorkerLink();

constexpr LONG NoAnswer = -1;

/// On the worker: posts the message and waits for the answer, so what the parameters point to may be on its stack.
/// NoAnswer when the dialog is gone. A dialog must not be destroyed while a question is on its way.
LONG guiAskDialog(HWND dialog, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0);

/// In the dialog's procedure, exactly once for each such message: lets the worker go on. Returns the procedure's 0.
MRESULT guiAnswerWorker(LONG answer = 0);

/// A copy of a text for a message that is not waited for. The receiver releases it with takeText.
MPARAM giveText(const BSString& text);
BSString takeText(MPARAM mp);
