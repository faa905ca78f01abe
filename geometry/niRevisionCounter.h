#pragma once

#include <cstdint>

// A revision number that holders of caches compare to notice that an object changed.
class niRevisionCounter
{
  public:
    std::int32_t getRevision() const { return m_revision; }
    void incrementRevision() { ++m_revision; }

  private:
    std::int32_t m_revision = 1;
};
