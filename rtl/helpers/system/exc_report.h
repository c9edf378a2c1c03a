#pragma once
/// The text of a trap report.

#include "rtl/helpers/system/exc.h"

/// `hook` may be null; `beep` announces the report with a run of tones.
void excWriteTrapReport(std::FILE* log, PCSZ title, const EXCEPTIONREPORTRECORD& report, const CONTEXTRECORD& context,
                        PFNEXCHOOK hook, bool beep);
/// Says whether a value is an address, and of what kind of memory.
void excWriteMemoryFlags(std::FILE* log, std::uintptr_t value);
void excWriteStackFrames(std::FILE* log, const TIB& thread, const CONTEXTRECORD& context);
/// One line of the frame list, with what is known of the address.
void excWriteAddressLine(std::FILE* log, PCSZ label, std::uintptr_t address);
