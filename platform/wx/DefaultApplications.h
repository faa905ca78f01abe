#pragma once

#include <string>

namespace Zantor::Platform {

// The desktop's choice of the application that opens a type of file, kept in the freedesktop
// MIME associations (the user's "mimeapps.list") and read the way the desktop reads it.
// Applications are named by their desktop entry ids, such as "orvane.desktop".

// Whether a desktop entry with this id is installed where the desktop looks for applications.
bool isDesktopEntryInstalled(const std::string& desktopId);

// The id of the default application for a MIME type; empty when there is none.
std::string defaultApplicationFor(const std::string& mimeType);

// Makes the installed entry desktopId the user's default for mimeType, in place of the user's
// earlier choice, also one kept for the current desktop only. False, with the reason in error
// when given, when the entry is missing or the choice cannot be written.
bool setDefaultApplication(const std::string& mimeType, const std::string& desktopId, std::string* error);

// Drops the user's own choices for mimeType, so that the desktop's usual default applies again.
void resetDefaultApplication(const std::string& mimeType);

} // namespace Zantor::Platform
