/*
 * Replaces libjpeg's error callbacks so that failures end in a longjmp and warnings are recorded
 * in the manager, with nothing printed.
 */
#include "platform/codecs/JpegCodec.h"

#include <jerror.h>

namespace {

void jpegErrorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    manager->code = cinfo->err->msg_code;
    // The text must be stored before the jump, which does not return here.
    cinfo->err->format_message(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Warnings have level -1; 0 and above are trace messages.
    if (level >= 0)
        return;
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // The old count is tested, so only the first warning's text is kept.
    if (manager->warnings++ == 0)
        cinfo->err->format_message(cinfo, manager->warning);
    if (cinfo->err->msg_code == JWRN_BOGUS_PROGRESSION)
        ++manager->progressionWarnings;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF)
        manager->endOfFile = true;
}

void jpegOutputMessage(j_common_ptr)
{
}

} // namespace

namespace JpegCodec {

jpeg_error_mgr* InstallErrorManager(JpegErrorManager& manager)
{
    // Fills in every default callback, so the overrides must follow it; format_message remains the
    // library's.
    jpeg_error_mgr* err = jpeg_std_error(&manager.pub);
    err->error_exit = jpegErrorExit;
    err->emit_message = jpegEmitMessage;
    err->output_message = jpegOutputMessage;
    manager.code = 0;
    manager.warnings = 0;
    manager.progressionWarnings = 0;
    manager.endOfFile = false;
    manager.message[0] = '\0';
    manager.warning[0] = '\0';
    return err;
}

QString Reason(const JpegErrorManager& manager)
{
    return QString::fromLatin1(manager.message);
}

QString Damage(const JpegErrorManager& manager)
{
    return QString::fromLatin1(manager.warning[0] != '\0' ? manager.warning : manager.message);
}

} // namespace JpegCodec
