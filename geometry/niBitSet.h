#pragma once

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

    bool test(long long i) const;
    void set(long long i);
    void reset(long long i);

    const std::vector<std::uint32_t>& words() const { return m_words; }

    friend bool operator==(const niBitSet& a, const niBitSet& b)
    {
        return a.m_size == b.m_size && a.m_words == b.m_words;
    }

  private:
    void check(long long i) const;

    std::vector<std::uint32_t> m_words;
    std::size_t m_size = 0;
};

} // namespace niTypes
