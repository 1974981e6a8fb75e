/*
 * Keeps one process-wide backend slot, which Run reads and ScopedFilePanel fills.
 */
#include "files/FilePanel.h"

namespace FilePanel {

namespace {

Seam<Backend>& backendSeam()
{
    static Seam<Backend> seam;
    return seam;
}

} // namespace

Result Run(const Request& request)
{
    // Without a backend the default Result has code 0, a cancel.
    const Backend backend = backendSeam().Get();
    return backend ? backend(request) : Result();
}

} // namespace FilePanel

ScopedFilePanel::ScopedFilePanel(FilePanel::Backend backend)
    : Scoped(FilePanel::backendSeam(), std::move(backend))
{
}
