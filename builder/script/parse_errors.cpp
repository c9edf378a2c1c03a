#include "builder/script/parse_errors.h"

std::size_t addParseError(SCParseError record, SCParseErrors& errors)
{
    errors.push_back(std::move(record));
    return errors.size();
}

void SCReading::report(SCErrorCode code) const
{
    if (errors)
        addParseError({code, callerNumber, text ? text : ""}, *errors);
}

PCSZ SCReading::fail(SCErrorCode code) const
{
    report(code);
    return nullptr;
}
