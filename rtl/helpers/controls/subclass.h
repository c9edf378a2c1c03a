#pragma once
/// For a control that is a subclassed window with a record in its word 0. The record has an `oldProcedure`.

#include <os2/windows.h>

#include <memory>

namespace ctl {

/// Null when there is no such window, or when it has the procedure already and would call itself for ever.
inline PFNWP subclassOnce(HWND hwnd, PFNWP procedure)
{
    const PFNWP previous = WinSubclassWindow(hwnd, procedure);
    return previous == procedure ? nullptr : previous;
}

/// Returns the record, which the window now owns; null on failure.
template <class Record>
Record* attach(HWND hwnd, PFNWP procedure, std::unique_ptr<Record> record)
{
    record->oldProcedure = subclassOnce(hwnd, procedure);
    return record->oldProcedure && WinSetWindowPtr(hwnd, QWL_USER, record.get()) ? record.release() : nullptr;
}

/// Answers WM_DESTROY.
template <class Record>
MRESULT detach(HWND hwnd, Record* record)
{
    const std::unique_ptr<Record> owned(record);
    WinSubclassWindow(hwnd, record->oldProcedure);
    WinSetWindowPtr(hwnd, QWL_USER, nullptr);
    return record->oldProcedure(hwnd, WM_DESTROY, 0, 0);
}

} // namespace ctl
