#pragma once

#include "platform/codecs/JpegCompactBlocks.h"
#include "platform/LargeBuffer.h"
#include "platform/WorkPool.h"

#include <cstdio> // before jpeglib.h, which uses FILE

#include <jpeglib.h>

#include <array>
#include <memory>
#include <optional>

// The whole-image coefficient arrays of a multi-scan (progressive) JPEG decode, held in large buffers instead of
// the library's own heap memory: a 5120 x 2880 photo's arrays take 84 MiB, which cost more to touch page by page
// than to decode. Or held compact (JpegCompactBlocks), for a decode that holds little else: about a quarter of that,
// for a little more processor time. The library reaches them through its memory manager's function pointers; flat
// arrays too small to gain, and any beyond the components a file can have, stay with the library's own manager.
class JpegCoefficientArrays
{
public:
    JpegCoefficientArrays() = default;
    JpegCoefficientArrays(const JpegCoefficientArrays&) = delete;
    JpegCoefficientArrays& operator=(const JpegCoefficientArrays&) = delete;

    // Takes over the decoder's block arrays; call once, right after jpeg_create_decompress. The object must outlive
    // the decoder (it is reached through cinfo->client_data).
    void Install(j_decompress_ptr cinfo);
    // Holds the arrays compact; call before the decode begins (jpeg_start_decompress).
    void HoldCompact() { m_compact = true; }
    // Holds every array itself, whatever its size, for decoders of single components to fill beside this one's
    // (JpegComponentStreams); call before the decode begins.
    void ShareWithSides() { m_shared = true; }
    // This decoder's one array is `owner`'s array of `component` (owner realized, ShareWithSides); call before the
    // decode begins. `owner` must outlive the decode.
    void Borrow(const JpegCoefficientArrays& owner, int component)
    {
        m_owner = &owner;
        m_ownerComponent = component;
    }

    // The memory the arrays of a multi-scan file take, from its header (jpeg_read_header done); 0 for a single scan.
    static qint64 BytesFor(const jpeg_decompress_struct& cinfo);
    // The most they take held compact, for a file of `fileBytes`.
    static qint64 CompactBytesFor(const jpeg_decompress_struct& cinfo, qint64 fileBytes);

private:
    struct Array
    {
        JDIMENSION blocksPerRow = 0;
        JDIMENSION rows = 0;
        JDIMENSION maxAccess = 0;
        JBLOCKARRAY rowPointers = nullptr; // set when realized, flat
        std::unique_ptr<LargeBuffer> buffer;
        std::unique_ptr<JpegCompactBlocks> compact; // set when realized, compact
        // Faults the fresh buffer's pages in beside the first scan, which writes every block; ends before the buffer.
        std::optional<LargeBuffer::PrefaultBeside> prefault;

        void Clear()
        {
            prefault.reset();
            buffer.reset();
            compact.reset();
            rowPointers = nullptr;
            rows = blocksPerRow = maxAccess = 0;
        }
    };

    static JpegCoefficientArrays& Of(j_common_ptr cinfo);
    static jvirt_barray_ptr Request(j_common_ptr cinfo, int poolId, boolean preZero, JDIMENSION blocksPerRow,
        JDIMENSION rows, JDIMENSION maxAccess);
    static void Realize(j_common_ptr cinfo);
    static JBLOCKARRAY Access(
        j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION firstRow, JDIMENSION rows, boolean writable);
    static void FreePool(j_common_ptr cinfo, int poolId);
    Array* Find(jvirt_barray_ptr array);
    // False when the system has no memory for the array.
    bool Allocate(j_common_ptr cinfo, Array& array);

    jpeg_memory_mgr m_library {}; // the library's own methods, for everything not taken over
    std::array<Array, MAX_COMPONENTS> m_arrays;
    int m_count = 0;
    bool m_compact = false;
    bool m_shared = false;
    const JpegCoefficientArrays* m_owner = nullptr;
    int m_ownerComponent = 0;
};
