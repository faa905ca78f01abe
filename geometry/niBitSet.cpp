/*
 * Sizes and frees bit-set storage; assign rounds up, so 33 bits take two zeroed words.
 */
#include "geometry/niBitSet.h"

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

} // namespace niTypes
