#pragma once

#include "installer/base/exceptions.h"
#include "installer/config/config_errors.h"

/// The text for a CONFIG.SYS that could not be read or written back.
inline BSString describeConfigSysFailure(const BSConfigExcpt& failure)
{
    return dvkMessage(failure.code == cfg::ConfigSysUnreadable ? msg::CannotReadConfigSys : msg::CannotWriteConfigSys,
                      {dvkSystemText(failure.arc)});
}
