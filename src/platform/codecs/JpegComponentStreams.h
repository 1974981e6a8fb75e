#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

// A progressive JPEG file dealt out to decoders that work side by side. Every AC scan of a progressive file holds
// a single component and needs nothing of the other components' scans, so the AC scans of each component after
// the first can be decoded by a decoder of its own, from a file of that component alone (a one-component frame of
// its size, the tables, its scans), into the main decoder's coefficient array of it. The main stream is the file
// without those scans: the DC scans and the first component's.
struct JpegComponentStreams
{
    struct Side
    {
        int component = 0; // its index in the frame
        QByteArray stream;
    };
    QByteArray main;
    std::vector<Side> sides;

    // Nullopt unless `file` is a whole 8-bit progressive Huffman file, every segment and scan of it in place up to
    // its end, whose split-off scans carry at least `leastShare` of its coded data.
    static std::optional<JpegComponentStreams> Split(const QByteArray& file, double leastShare);
};
