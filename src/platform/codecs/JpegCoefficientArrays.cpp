/*
 * Puts its own storage for whole-image coefficient arrays behind libjpeg's memory manager by
 * replacing four of its function pointers. Request only records an array's dimensions, Realize
 * gives it memory, Access hands out rows and FreePool ends it with the image. An array is backed
 * by compact blocks, by one large zeroed buffer, or by rows borrowed from another instance.
 * Requests and handles that are not its own go on to the saved library functions.
 */
#include "platform/codecs/JpegCoefficientArrays.h"

#include "platform/FreedMemory.h"

#include <jerror.h>

#include <new>

namespace {

constexpr qint64 kBlockBytes = qint64(sizeof(JBLOCK));

} // namespace

// Call once per decompressor, after its creation and before it requests arrays: a second call
// would save these replacements as the library's functions and make them call themselves. It takes
// over client_data, so this object must stay in place while the decompressor uses it.
void JpegCoefficientArrays::Install(j_decompress_ptr cinfo)
{
    m_library = *cinfo->mem;
    cinfo->client_data = this;
    cinfo->mem->request_virt_barray = Request;
    cinfo->mem->realize_virt_arrays = Realize;
    cinfo->mem->access_virt_barray = Access;
    cinfo->mem->free_pool = FreePool;
}

// Needs the scan header to have been read, for comps_in_scan. Zero means that one sequential scan
// carries all components, so no whole-image array is needed.
qint64 JpegCoefficientArrays::BytesFor(const jpeg_decompress_struct& cinfo)
{
    // What jpeg_has_multiple_scans tells, without its check of the call sequence.
    if (!cinfo.progressive_mode && cinfo.comps_in_scan == cinfo.num_components)
        return 0;
    // As the coefficient controller asks for them: every component padded to whole sampling groups.
    qint64 bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        // A component 13 blocks wide with a horizontal factor of 2 counts as 14 blocks. The total
        // is kept in 64 bits.
        bytes += LargeBuffer::Footprint(JpegCompactBlocks::Padded(component.width_in_blocks, component.h_samp_factor)
            * JpegCompactBlocks::Padded(component.height_in_blocks, component.v_samp_factor) * kBlockBytes);
    }
    return bytes;
}

qint64 JpegCoefficientArrays::CompactBytesFor(const jpeg_decompress_struct& cinfo, qint64 fileBytes)
{
    return BytesFor(cinfo) > 0 ? JpegCompactBlocks::BytesAtMost(cinfo, fileBytes) : 0;
}

JpegCoefficientArrays& JpegCoefficientArrays::Of(j_common_ptr cinfo)
{
    return *static_cast<JpegCoefficientArrays*>(cinfo->client_data);
}

// A handle is the address of an entry in m_arrays, cast to the library's opaque type, so entries
// must not move while handles are in use. Null means that the handle belongs to the library.
JpegCoefficientArrays::Array* JpegCoefficientArrays::Find(jvirt_barray_ptr array)
{
    for (int i = 0; i < m_count; ++i)
        if (reinterpret_cast<jvirt_barray_ptr>(&m_arrays[size_t(i)]) == array)
            return &m_arrays[size_t(i)];
    return nullptr;
}

jvirt_barray_ptr JpegCoefficientArrays::Request(
    j_common_ptr cinfo, int poolId, boolean preZero, JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION maxAccess)
{
    JpegCoefficientArrays& self = Of(cinfo);
    const qint64 bytes = qint64(blocksPerRow) * rows * kBlockBytes;
    // Compact, shared and borrowed storage take arrays of any size; otherwise those under the
    // threshold stay with the library.
    const bool ours = self.m_compact || self.m_shared || self.m_owner;
    if (poolId != JPOOL_IMAGE || (!ours && bytes < qint64(LargeBuffer::kThreshold)) || self.m_count == MAX_COMPONENTS)
        return self.m_library.request_virt_barray(cinfo, poolId, preZero, blocksPerRow, rows, maxAccess);
    // Every array starts zeroed, whether the controller asked for it or not.
    Array& array = self.m_arrays[size_t(self.m_count++)];
    array.blocksPerRow = blocksPerRow;
    array.rows = rows;
    array.maxAccess = maxAccess;
    if (self.m_owner) {
        // With an owner, this instance serves a single array, the owner's component
        // m_ownerComponent. The count was already raised above, so a value over 1 means a second
        // request. The owner must have realized plain rows first: a compact array has no
        // rowPointers and is refused.
        const Array* owned = self.m_ownerComponent < self.m_owner->m_count
            ? &self.m_owner->m_arrays[size_t(self.m_ownerComponent)]
            : nullptr;
        // The owner's array is as large as this one's at least: padded to the component's sampling in its frame.
        if (self.m_count > 1 || !owned || !owned->rowPointers || owned->blocksPerRow < blocksPerRow
            || owned->rows < rows)
            ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
        array.rowPointers = owned->rowPointers;
    }
    return reinterpret_cast<jvirt_barray_ptr>(&array);
}

// Allocation failures are caught and returned as false, because a C++ exception must not unwind
// through the library's C frames; Realize turns them into a libjpeg error.
bool JpegCoefficientArrays::Allocate(j_common_ptr cinfo, Array& array)
{
    if (m_compact) {
        try {
            array.compact = std::make_unique<JpegCompactBlocks>(array.blocksPerRow, array.rows, array.maxAccess);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    try {
        array.buffer = LargeBuffer::Take(
            size_t(array.blocksPerRow) * array.rows * sizeof(JBLOCK), LargeBuffer::Contents::Zeroed);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!array.buffer)
        return false;
    // The row pointers are small: the library's pool holds them.
    array.rowPointers
        = static_cast<JBLOCKARRAY>(m_library.alloc_large(cinfo, JPOOL_IMAGE, size_t(array.rows) * sizeof(JBLOCKROW)));
    auto* blocks = reinterpret_cast<JBLOCKROW>(array.buffer->Data());
    // Row r starts r * blocksPerRow blocks into the one buffer, so consecutive rows lie next to
    // each other.
    for (JDIMENSION row = 0; row < array.rows; ++row)
        array.rowPointers[row] = blocks + size_t(row) * array.blocksPerRow;
    // Shared arrays are filled by several threads at once, which fault their own pages in.
    if (!m_shared)
        array.prefault.emplace(array.buffer->Data(), size_t(array.blocksPerRow) * array.rows * sizeof(JBLOCK));
    return true;
}

void JpegCoefficientArrays::Realize(j_common_ptr cinfo)
{
    JpegCoefficientArrays& self = Of(cinfo);
    self.m_library.realize_virt_arrays(cinfo);
    for (int i = 0; i < self.m_count; ++i) {
        Array& array = self.m_arrays[size_t(i)];
        // Arrays that already have storage are skipped: those borrowed from an owner in Request,
        // and those from an earlier call.
        if (!array.rowPointers && !array.compact && !self.Allocate(cinfo, array))
            ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 4);
    }
}

JBLOCKARRAY JpegCoefficientArrays::Access(
    j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION firstRow, JDIMENSION rows, boolean writable)
{
    JpegCoefficientArrays& self = Of(cinfo);
    Array* array = self.Find(handle);
    if (!array)
        return self.m_library.access_virt_barray(cinfo, handle, firstRow, rows, writable);
    // firstRow is checked before the subtraction so that the unsigned difference cannot wrap. With
    // 10 rows in the array, 3 rows from row 8 are refused because only 2 remain.
    if ((!array->rowPointers && !array->compact) || firstRow > array->rows || rows > array->rows - firstRow
        || rows > array->maxAccess)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    if (!array->compact)
        return array->rowPointers + firstRow;
    // Only compact storage needs to know whether the rows will be written; plain rows point
    // straight at the blocks.
    JBLOCKARRAY whole = array->compact->Access(firstRow, rows, writable);
    if (!whole)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 4);
    return whole;
}

void JpegCoefficientArrays::FreePool(j_common_ptr cinfo, int poolId)
{
    JpegCoefficientArrays& self = Of(cinfo);
    self.m_library.free_pool(cinfo, poolId);
    // The image's arrays end with its pool (jpeg_abort), as the library's own would.
    if (poolId != JPOOL_IMAGE)
        return;
    // Noted before the entries are cleared, as the pointer tested here would not survive that.
    const bool compact = self.m_count > 0 && self.m_arrays[0].compact;
    for (int i = 0; i < self.m_count; ++i)
        self.m_arrays[size_t(i)].Clear();
    // Old handles no longer match in Find, and the next image fills the entries again from the
    // first.
    self.m_count = 0;
    // Compact arrays are thousands of small rows, which the decoding thread's heap would keep.
    if (compact)
        FreedMemory::GiveBack();
}
