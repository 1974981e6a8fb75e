/*
 * Sums each block's bytes in one row of accumulators, and writes a reduced row once its last
 * source row has arrived.
 */
#include "platform/codecs/RowReducer.h"

#include <algorithm>

RowReducer::RowReducer(QImage& small, int width, int height, int factor)
    : m_small(small)
    , m_width(width)
    , m_height(height)
    , m_factor(factor)
    , m_sums(size_t(small.width()) * 4)
{
}

void RowReducer::AddRow(const uchar* row)
{
    for (int x = 0; x < m_width; ++x)
        for (int c = 0; c < 4; ++c)
            m_sums[size_t(x / m_factor) * 4 + c] += row[size_t(x) * 4 + c];
    const int y = m_y++;
    if ((y + 1) % m_factor != 0 && y + 1 != m_height)
        return;
    // Edge blocks divide by their real size: for 10 x 10 at factor 4, the last corner block
    // averages 2 x 2 = 4 pixels.
    const int rows = y % m_factor + 1;
    uchar* out = m_small.scanLine(y / m_factor);
    for (int sx = 0; sx < m_small.width(); ++sx) {
        const quint32 count = quint32(rows * std::min(m_factor, m_width - sx * m_factor));
        for (int c = 0; c < 4; ++c)
            out[sx * 4 + c] = uchar(m_sums[size_t(sx) * 4 + c] / count);
    }
    std::fill(m_sums.begin(), m_sums.end(), 0u);
}
