#pragma once

#include "platform/wx/VendorConfig.h"

namespace Zantor::Viewer3d::Utils::Settings {

// The settings store of one of the vendor's programs: the user's values with the
// machine-wide ones as fall-back.
class wiRegConfig : public Zantor::Platform::VendorConfig
{
  public:
    explicit wiRegConfig(const wxString& appName, Scope scope = Scope::UserAndMachine)
        : VendorConfig(appName, "Zantor Group", scope)
    {
    }
};

} // namespace Zantor::Viewer3d::Utils::Settings
