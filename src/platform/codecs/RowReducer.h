#pragma once

#include <QImage>

#include <vector>

// Shrinks a picture that arrives row by row into one `factor` times smaller, each pixel the mean of its
// factor x factor block (the four bytes of a 32-bit pixel averaged alike, straight alpha included), so that a reader
// making a thumbnail never holds the whole picture.
class RowReducer
{
public:
    // `small` must be (width + factor - 1) / factor by (height + factor - 1) / factor, in a 32-bit format.
    RowReducer(QImage& small, int width, int height, int factor);

    // Adds the next row: width pixels of four bytes, in the small picture's byte layout.
    void AddRow(const uchar* row);
    int RowsDone() const { return m_y; }

private:
    QImage& m_small;
    int m_width;
    int m_height;
    int m_factor;
    int m_y = 0;
    std::vector<quint32> m_sums;
};
