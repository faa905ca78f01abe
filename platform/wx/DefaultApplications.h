#pragma once

#include <string>

namespace Zantor::Platform {

// The desktop's choice of the application that opens a type of file, kept in the freedesktop
// MIME associations (the user's "mimeapps.list") and read the way the desktop reads it.
// Applications are named by their desktop entry ids, such as "orvane.desktop".

// Whether a desktop entry with this id is installed where the desktop looks for applications.
bool isDesktopEntryInstalled(const std::string& desktopId);

// The id of the application the desktop opens a MIME type with; empty when there is none. With
// no default chosen for the type, the desktop falls back to any application that takes it.
std::string defaultApplicationFor(const std::string& mimeType);

// The id of the application chosen as the default for a MIME type in the user's or the
// system's MIME associations: the first installed one named by the first list that names one.
// Empty when the type has no chosen default, also when the desktop falls back to an application.
std::string chosenDefaultFor(const std::string& mimeType);

// Makes the installed entry desktopId the user's default for mimeType, in place of the user's
// earlier choice, also one kept for the current desktop only. False, with the reason in error
// when given, when the entry is missing or the choice cannot be written.
bool setDefaultApplication(const std::string& mimeType, const std::string& desktopId, std::string* error);

// Takes desktopId out of the user's choices of a default for mimeType; the user's other
// associations of the type, with other programs' entries, stay as they are.
void dropDefaultApplication(const std::string& mimeType, const std::string& desktopId);

} // namespace Zantor::Platform
