#include "installer/engine/fe_var_prompt.h"

#include "rtl/helpers/system/dosh.h"

#include <charconv>

namespace {

bool isNumberWithin(std::string_view text, ULONG minimum, ULONG maximum)
{
    ULONG number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    return error == std::errc() && end == text.end() && number >= minimum && number <= maximum;
}

} // namespace

bool FEVarPrompt::isValid(PCSZ value) const
{
    if (!value)
        return false;
    switch (type) {
    case Num: return isNumberWithin(value, minimum, maximum);
    case Alpha: return true;
    case Path: return doshIsValidFileName(value, TRUE) == NO_ERROR;
    case Fail: break;
    }
    return false;
}
