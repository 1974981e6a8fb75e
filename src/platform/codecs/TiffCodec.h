#pragma once

#include <QString>

#include <memory>

#include <tiffio.h>

// What the TIFF reader and writer share: libtiff reports through handlers of the handle being opened, so one
// thread's error never lands in another's; the process-wide handlers are silenced so that nothing is printed.
struct TiffErrorState
{
    char message[256] = {};
};

namespace TiffCodec {

struct OptionsDeleter
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
using OptionsPtr = std::unique_ptr<TIFFOpenOptions, OptionsDeleter>;

// Options for TIFFFdOpenExt / TIFFClientOpenExt: the first error goes into the state, warnings are dropped, and no
// single allocation of the library exceeds maxSingleAlloc bytes.
OptionsPtr MakeOptions(TiffErrorState& state, qint64 maxSingleAlloc);
// The library's text of the first error ("" when there was none).
QString Reason(const TiffErrorState& state);

} // namespace TiffCodec
