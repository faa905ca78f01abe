#pragma once

#include "view/niCommandDescription.h"

#include <string>
#include <vector>

namespace niControls {

class niCommandResults;

// Understands named commands such as "Render: Solid".
class niCommandListener
{
  public:
    virtual ~niCommandListener() = default;

    // True when this listener recognised the command; results may be null.
    virtual bool OnCommand(const std::string& /*command*/, niCommandResults* /*results*/) { return false; }
    // Appends the rows of this listener's command table, in table order.
    virtual void getCommandList(std::vector<niCommandDescription>& /*list*/) const {}

  protected:
    // The code of the first table row whose name equals command exactly, or -1.
    int findCommandCode(const std::string& command) const;
};

} // namespace niControls
