#include "geometry/niBitSet.h"

#include "geometry/niCheckedIndex.h"
#include "geometry/niRelease.h"

namespace niTypes {

void niBitSet::assign(std::size_t n)
{
    m_words.assign((n + 31) / 32, 0u);
    m_size = n;
}

void niBitSet::release()
{
    niTypes::release(m_words);
    m_size = 0;
}

void niBitSet::check(long long i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_size)
        throwInvalidSubscript();
}

bool niBitSet::test(long long i) const
{
    check(i);
    return (m_words[i >> 5] >> (i & 31)) & 1u;
}

void niBitSet::set(long long i)
{
    check(i);
    m_words[i >> 5] |= 1u << (i & 31);
}

void niBitSet::reset(long long i)
{
    check(i);
    m_words[i >> 5] &= ~(1u << (i & 31));
}

} // namespace niTypes
