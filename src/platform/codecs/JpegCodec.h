#pragma once

#include <QString>

#include <csetjmp>
#include <cstdio> // before jpeglib.h, which uses FILE

#include <jpeglib.h>

// What the JPEG reader and writer share: an error manager that never exits and never prints. A fatal error records
// the library's code and message and jumps back to the setjmp of the small wrapper that made the library call;
// those wrappers keep no C++ object alive between the setjmp and the call.
struct JpegErrorManager
{
    jpeg_error_mgr pub; // first member: the library reaches the manager through its address
    std::jmp_buf jump;
    int code = 0; // msg_code of the fatal error, 0 while there is none
    int warnings = 0; // recoverable problems met (corrupt data the decoder worked around)
    int progressionWarnings = 0; // of them, scans out of the order of a progression (an AC scan before any DC scan)
    bool endOfFile = false; // the data ran out: what the decoder gives from here on is filler
    char message[JMSG_LENGTH_MAX] = {};
    char warning[JMSG_LENGTH_MAX] = {}; // the library's text of the first warning ("Premature end of JPEG file")
};

namespace JpegCodec {

// Fills the manager and returns the pointer to put into cinfo.err.
jpeg_error_mgr* InstallErrorManager(JpegErrorManager& manager);
// The library's text of the fatal error ("" when there was none).
QString Reason(const JpegErrorManager& manager);
// What damaged a picture that was decoded all the same: the first warning, which tells where the data went wrong
// (the fatal error that stopped the decode part-way when there was none).
QString Damage(const JpegErrorManager& manager);

} // namespace JpegCodec
