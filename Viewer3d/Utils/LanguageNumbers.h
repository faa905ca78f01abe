#pragma once

namespace Zantor::Viewer3d::Utils {

// The language numbers kept in the "Locale" setting: 0 the system's language,
// 58 English (US), 156 Russian. They are the toolkit's numbers of its earlier
// versions; later versions renumbered their languages, so stored numbers are
// translated here.

// The toolkit's language for a stored number; wxLANGUAGE_UNKNOWN for a number this
// program does not offer.
int toolkitLanguage(int storedNumber);

} // namespace Zantor::Viewer3d::Utils
