#pragma once

#include <os2/profile_image.h>

namespace os2::host {

/// What a new system's profiles hold: the usual classes, and the usual folders.
ProfileContent initialSystemProfile();
ProfileContent initialUserProfile();

bool isRegisteredClass(PCSZ name);

} // namespace os2::host
