#pragma once

#include "platform/LargeBuffer.h"
#include "platform/WorkPool.h"

#include <cstdio> // before jpeglib.h, which uses FILE

#include <jpeglib.h>

#include <array>
#include <memory>
#include <optional>

// The whole-image coefficient arrays of a multi-scan (progressive) JPEG decode, held in large buffers instead of
// the library's own heap memory: a 5120 x 2880 photo's arrays take 84 MiB, which cost more to touch page by page
// than to decode. The library reaches them through its memory manager's function pointers; arrays too small to
// gain, and any beyond the components a file can have, stay with the library's own manager.
class JpegCoefficientArrays
{
public:
    JpegCoefficientArrays() = default;
    JpegCoefficientArrays(const JpegCoefficientArrays&) = delete;
    JpegCoefficientArrays& operator=(const JpegCoefficientArrays&) = delete;

    // Takes over the decoder's block arrays; call once, right after jpeg_create_decompress. The object must outlive
    // the decoder (it is reached through cinfo->client_data).
    void Install(j_decompress_ptr cinfo);

    // The memory the arrays of a multi-scan file take, from its header (jpeg_read_header done); 0 for a single scan.
    static qint64 BytesFor(const jpeg_decompress_struct& cinfo);

private:
    struct Array
    {
        JDIMENSION blocksPerRow = 0;
        JDIMENSION rows = 0;
        JBLOCKARRAY rowPointers = nullptr; // set when realized
        std::unique_ptr<LargeBuffer> buffer;
        // Faults the fresh buffer's pages in beside the first scan, which writes every block; ends before the buffer.
        std::optional<LargeBuffer::PrefaultBeside> prefault;

        void Clear()
        {
            prefault.reset();
            buffer.reset();
            rowPointers = nullptr;
            rows = blocksPerRow = 0;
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
};
