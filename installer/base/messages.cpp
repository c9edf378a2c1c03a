#include "installer/base/messages.h"

#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"
#include "rtl/helpers/text/tmf.h"

#include <os2/format.h>

APIRET dvkGetMessage(BSString& target, msg::Id message, const msg::Parameters& parameters)
{
    constexpr std::size_t RoomForText = 5000;

    std::vector<PCSZ> table;
    std::string buffer(RoomForText, '\0');
    for (const BSString& parameter : parameters) {
        table.push_back(parameter.c_str());
        buffer.append(parameter.size(), '\0');
    }

    const APIRET rc = tmfGetMessageExt(table.data(), table.size(), buffer.data(), buffer.size(),
                                       os2::format("DVK%04d", message).c_str(), G_messageFile.c_str(), nullptr);
    if (rc == NO_ERROR)
        target = buffer.c_str();
    else
        target.format("tmfGetMessageExt returned error %u for msg %u", rc, message);
    return rc;
}

BSString dvkMessage(msg::Id message, const msg::Parameters& parameters)
{
    BSString text;
    dvkGetMessage(text, message, parameters);
    return text;
}

BSString dvkSystemText(APIRET error)
{
    return heap::take(doshQuerySysErrorMsg(error));
}
