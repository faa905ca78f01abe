#pragma once

class wxMenu;

namespace niControls {

class iIDTranslator;
class niRenderWindow;

// A contributor of items to the view's context menu. It numbers its items with local ids of
// its own choosing and gives each item the global id the translator returns for it.
class iMenu
{
  public:
    virtual ~iMenu() = default;

    virtual bool appendItems(wxMenu& menu, iIDTranslator& translator) = 0;
    virtual void onMenuCommand(int localId, niRenderWindow& window) = 0;
};

} // namespace niControls
