#pragma once

namespace niControls {

// Maps a menu contributor's local item id to the global wx menu id of the item.
class iIDTranslator
{
  public:
    virtual ~iIDTranslator() = default;

    virtual int toGlobal(int localId) = 0;
};

} // namespace niControls
