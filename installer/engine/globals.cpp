#include "installer/engine/globals.h"

#include "installer/engine/user_interface.h"

ULONG dvkMessageBox(msg::Id title, msg::Id text, ULONG style, const msg::Parameters& parameters)
{
    return guiMessageBox(dvkMessage(title), dvkMessage(text, parameters), style);
}

void dvkErrorBox(msg::Id title, msg::Id text, const msg::Parameters& parameters)
{
    dvkNoteFailure();
    dvkMessageBox(title, text, MB_OK | MB_WARNING, parameters);
}
