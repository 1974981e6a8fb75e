#pragma once

#include <QtGlobal>

// How many pixels one byte of a file can give at most, at the best compression its coding allows. A file that
// declares more pixels than its bytes could hold even at that best is refused before its picture is allocated: it
// holds no meaningful part of what it declares (a few kilobytes naming hundreds of megapixels), while a photo cut
// short still holds far more than that and keeps what decoded.
namespace ReaderLimits {

// Huffman-coded JPEG: every 8 x 8 block of a DC scan costs at least one bit, for a component subsampled up to
// 2 x 2 that is one bit per 256 pixels.
constexpr qint64 kJpegHuffmanPixelsPerByte = 256 * 8;
// Arithmetic coding spends far less than a bit on a predictable block: measured with libjpeg-turbo, a uniform
// 16384 x 16384 picture codes into 125 bytes (over 2 million pixels a byte, gray or colour, sequential or
// progressive), so no per-byte bound that accepts every valid file is tight. This one refuses a header alone; past
// kLargePixels the one-bit-a-pixel rule below applies as well, since photos measure at about 1.3 pixels a byte and
// only a flat fill reaches hundreds of megapixels in a few kilobytes.
constexpr qint64 kJpegArithmeticPixelsPerByte = 256 * 8 * 32;
// Deflate gives at most 1,032 bytes for each byte it reads.
constexpr qint64 kDeflateBytesPerByte = 1032;
// GIF's LZW: every code is at least 3 bits long and stands for at most 4,096 pixels.
constexpr qint64 kGifPixelsPerByte = 4096 * 8 / 3;
// Any other format read through ImageMagick: beyond what run-length and dictionary codings reach, enough for a
// flat picture in the modern formats.
constexpr qint64 kOtherPixelsPerByte = 16384;

// Whether fileBytes may hold `declared` units (pixels or decoded bytes) at `perByte` units per byte.
constexpr bool CanHold(qint64 fileBytes, qint64 declared, qint64 perByte)
{
    return fileBytes >= 0 && declared <= fileBytes * perByte;
}

// Codings that compress a flat picture without practical limit (run-length and dictionary codings read through
// ImageMagick, GIF's LZW, arithmetic-coded JPEG) let a few kilobytes declare hundreds of megapixels, and decoding them
// costs many seconds and gigabytes, more where the decoder holds more than the program's 4 bytes a pixel
// (ImageMagick's 16-bit samples, a GIF frame's index bytes beside its colours). Past this size the file must give
// each pixel at least one bit: such a fill is the shape of a decompression bomb, not of a picture anyone
// batch-processes, and is refused before it is decoded.
constexpr qint64 kLargePixels = 64'000'000;
constexpr qint64 kLargePixelsPerByte = 8;

// Whether a picture of `pixels` read by such a decoder is small enough, or its file large enough, to be decoded.
constexpr bool CanHoldLarge(qint64 fileBytes, qint64 pixels)
{
    return pixels <= kLargePixels || CanHold(fileBytes, pixels, kLargePixelsPerByte);
}

} // namespace ReaderLimits
