#pragma once

#include "geometry/niCheckedIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace niTypes {

// A packed set of bits, 32 per word, unused bits of the last word kept 0. A size of 0 means
// "not built". Every access is bounds-checked (std::out_of_range).
class niBitSet
{
  public:
    // Makes n bits, all clear.
    void assign(std::size_t n);
    // Empties the set and frees its words.
    void release();

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    bool test(long long i) const
    {
        check(i);
        return (m_words[i >> 5] >> (i & 31)) & 1u;
    }
    void set(long long i)
    {
        check(i);
        m_words[i >> 5] |= 1u << (i & 31);
    }
    void reset(long long i)
    {
        check(i);
        m_words[i >> 5] &= ~(1u << (i & 31));
    }

    const std::vector<std::uint32_t>& words() const { return m_words; }

    friend bool operator==(const niBitSet& a, const niBitSet& b)
    {
        return a.m_size == b.m_size && a.m_words == b.m_words;
    }

  private:
    void check(long long i) const
    {
        if (i < 0 || static_cast<std::size_t>(i) >= m_size)
            throwInvalidSubscript();
    }

    std::vector<std::uint32_t> m_words;
    std::size_t m_size = 0;
};

} // namespace niTypes
