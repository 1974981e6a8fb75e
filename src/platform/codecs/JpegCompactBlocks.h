#pragma once

#include <QtGlobal>

#include <cstdio> // before jpeglib.h, which uses FILE

#include <jpeglib.h>

#include <cstdint>
#include <memory>
#include <vector>

// One whole-image coefficient array of a multi-scan JPEG decode, held compact: every block as the mask of its
// nonzero coefficients followed by their values, row by row. Most coefficients of a photo are zero, so a
// 5120 x 2880 photo's arrays take about 20 MiB instead of 84 MiB. Only the rows the decoder works on are held
// whole: every scan and the output pass go through the image from top to bottom, so each row is expanded and
// compacted once per scan of its component (once per output pass for block smoothing's window of a few rows).
class JpegCompactBlocks
{
public:
    // Throws std::bad_alloc when the system has no memory for it.
    JpegCompactBlocks(JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION maxAccess);

    // Rows [first, first + count) whole, count at most maxAccess; valid until the next call. Changes to them are
    // kept when `writable`. Null when the system has no memory to keep the changes of the rows held before.
    JBLOCKARRAY Access(JDIMENSION first, JDIMENSION count, bool writable);

    // The most the arrays of a multi-scan file of `fileBytes` may take held compact, from its header: every block's
    // mask and the rows held whole, and a value per DC coefficient and per AC coefficient the file's bits can make
    // nonzero (each takes at least two bits: a code and a sign). Never more than the flat arrays and the masks.
    static qint64 BytesAtMost(const jpeg_decompress_struct& cinfo, qint64 fileBytes);
    // A component's blocks across or down as the library's coefficient arrays hold them: padded to whole sampling
    // groups.
    static qint64 Padded(JDIMENSION blocks, int samplingFactor);

private:
    struct Row
    {
        std::unique_ptr<uint8_t[]> data;
        uint32_t size = 0;
        uint32_t capacity = 0;
    };
    bool compact(JDIMENSION row, const JBLOCK* blocks);
    void expand(JDIMENSION row, JBLOCK* blocks) const;

    // A row held whole; changed: its compact form is behind.
    struct Slot
    {
        JBLOCK* blocks = nullptr;
        JDIMENSION row = ~JDIMENSION(0);
        bool changed = false;
    };

    const JDIMENSION m_blocksPerRow;
    std::vector<Row> m_rows;
    std::vector<JBLOCK> m_whole; // maxAccess rows
    std::vector<Slot> m_slots; // one per row of m_whole
    std::vector<JBLOCKROW> m_wholeRows; // what Access returns
    std::vector<uint8_t> m_scratch; // one row compacted, at its largest
};
