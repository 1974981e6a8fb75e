#include "platform/codecs/JpegCompactBlocks.h"

#include <algorithm>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

static_assert(sizeof(JCOEF) == 2 && sizeof(JBLOCK) == DCTSIZE2 * 2, "a block is 64 16-bit coefficients");

constexpr qint64 kMaskBytes = qint64(sizeof(uint64_t));
// The coefficient controller's window of a progressive decode: an iMCU row and two either side for block smoothing.
constexpr qint64 kWindowGroups = 5;

// Bit i set where coefficient i is nonzero.
uint64_t nonzeroMask(const JCOEF* c)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * i)), zero);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * i + 8)), zero);
        mask |= uint64_t(~unsigned(_mm_movemask_epi8(_mm_packs_epi16(a, b))) & 0xFFFFu) << (16 * i);
    }
    return mask;
#else
    uint64_t mask = 0;
    for (int i = 0; i < DCTSIZE2; ++i)
        mask |= uint64_t(c[i] != 0) << i;
    return mask;
#endif
}

} // namespace

JpegCompactBlocks::JpegCompactBlocks(JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION maxAccess)
    : m_blocksPerRow(blocksPerRow)
    , m_rows(rows)
    , m_whole(size_t(blocksPerRow) * std::max<JDIMENSION>(1, maxAccess))
    , m_slots(std::max<JDIMENSION>(1, maxAccess))
    , m_wholeRows(std::max<JDIMENSION>(1, maxAccess))
    , m_scratch(size_t(blocksPerRow) * size_t(kMaskBytes + qint64(sizeof(JBLOCK))))
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i].blocks = m_whole.data() + i * blocksPerRow;
}

qint64 JpegCompactBlocks::Padded(JDIMENSION blocks, int samplingFactor)
{
    return (qint64(blocks) + samplingFactor - 1) / samplingFactor * samplingFactor;
}

qint64 JpegCompactBlocks::BytesAtMost(const jpeg_decompress_struct& cinfo, qint64 fileBytes)
{
    qint64 blocks = 0;
    qint64 fixed = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        const qint64 perRow = Padded(component.width_in_blocks, component.h_samp_factor);
        const qint64 rows = Padded(component.height_in_blocks, component.v_samp_factor);
        blocks += perRow * rows;
        fixed += perRow * rows * kMaskBytes + sizeof(Row) * rows
            + perRow * (kWindowGroups * component.v_samp_factor * qint64(sizeof(JBLOCK)) + kMaskBytes)
            + perRow * qint64(sizeof(JBLOCK)); // the scratch row
    }
    const qint64 values = std::min(blocks * DCTSIZE2, blocks + fileBytes * 8 / 2);
    return fixed + values * qint64(sizeof(JCOEF));
}

JBLOCKARRAY JpegCompactBlocks::Access(JDIMENSION first, JDIMENSION count, bool writable)
{
    // Row r is held whole in slot r % maxAccess: consecutive rows never share a slot, and a window that moves on by
    // a few rows (block smoothing's) finds the rows it shares with the last one as they are. A window read is held
    // whole up to maxAccess rows, past the rows asked for: the library's block smoothing reads a row past its window
    // at the second row of blocks, which its own arrays, held whole, allow.
    const auto slotCount = JDIMENSION(m_slots.size());
    const auto rows = JDIMENSION(m_rows.size());
    const JDIMENSION held = writable ? count : std::max(count, std::min(slotCount, rows - first));
    for (JDIMENSION i = 0; i < held; ++i) {
        const JDIMENSION row = first + i;
        Slot& slot = m_slots[row % slotCount];
        if (slot.row != row) {
            if (slot.changed && !compact(slot.row, slot.blocks))
                return nullptr;
            expand(row, slot.blocks);
            slot.row = row;
            slot.changed = false;
        }
        slot.changed = slot.changed || writable;
        m_wholeRows[i] = slot.blocks;
    }
    return m_wholeRows.data();
}

bool JpegCompactBlocks::compact(JDIMENSION row, const JBLOCK* blocks)
{
    uint8_t* out = m_scratch.data();
    for (JDIMENSION b = 0; b < m_blocksPerRow; ++b) {
        const JCOEF* c = blocks[b];
        uint64_t mask = nonzeroMask(c);
        std::memcpy(out, &mask, sizeof mask);
        out += sizeof mask;
        for (; mask; mask &= mask - 1) {
            std::memcpy(out, c + __builtin_ctzll(mask), sizeof(JCOEF));
            out += sizeof(JCOEF);
        }
    }
    Row& kept = m_rows[row];
    const auto size = uint32_t(out - m_scratch.data());
    // A coefficient once nonzero stays so in later scans: a row only grows, and is given the size it needs.
    if (size > kept.capacity) {
        kept.data.reset(new (std::nothrow) uint8_t[size]);
        kept.capacity = kept.data ? size : 0;
        kept.size = 0;
        if (!kept.data)
            return false;
    }
    std::memcpy(kept.data.get(), m_scratch.data(), size);
    kept.size = size;
    return true;
}

void JpegCompactBlocks::expand(JDIMENSION row, JBLOCK* blocks) const
{
    std::memset(static_cast<void*>(blocks), 0, size_t(m_blocksPerRow) * sizeof(JBLOCK));
    const Row& kept = m_rows[row];
    if (kept.size == 0)
        return; // never written: zero, as every array starts
    const uint8_t* in = kept.data.get();
    for (JDIMENSION b = 0; b < m_blocksPerRow; ++b) {
        JCOEF* c = blocks[b];
        uint64_t mask;
        std::memcpy(&mask, in, sizeof mask);
        in += sizeof mask;
        for (; mask; mask &= mask - 1) {
            std::memcpy(c + __builtin_ctzll(mask), in, sizeof(JCOEF));
            in += sizeof(JCOEF);
        }
    }
}
