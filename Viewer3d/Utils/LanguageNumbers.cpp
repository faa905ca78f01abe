/*
 * Maps the language numbers stored in the "Locale" setting to the toolkit's current language
 * constants by a linear search of a three-entry table.
 */
#include "Viewer3d/Utils/LanguageNumbers.h"

#include <wx/language.h>

namespace Zantor::Viewer3d::Utils {

namespace {

struct LanguageNumber
{
    int stored;
    int toolkit;
};

// Only these stored numbers are recognised; any other value, negative ones included, yields
// wxLANGUAGE_UNKNOWN.
const LanguageNumber languageNumbers[] = {
    {0, wxLANGUAGE_DEFAULT},
    {58, wxLANGUAGE_ENGLISH_US},
    {156, wxLANGUAGE_RUSSIAN},
};

} // namespace

int toolkitLanguage(int storedNumber)
{
    for (const LanguageNumber& entry : languageNumbers) {
        if (entry.stored == storedNumber)
            return entry.toolkit;
    }
    return wxLANGUAGE_UNKNOWN;
}

} // namespace Zantor::Viewer3d::Utils
