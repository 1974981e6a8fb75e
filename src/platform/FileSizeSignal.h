#pragma once

// A write past the file-size limit (ulimit -f) sends the process SIGXFSZ, whose default ends it on the spot: every
// window gone, the lock and socket left, the run's other images never written. Caught by a handler that does
// nothing, the write fails with EFBIG instead, which the writers tell as "File too large" like a full disk. A handler
// rather than SIG_IGN: an ignored signal stays ignored in every program this one starts (a browser, the desktop's
// opener), while a caught one is back at its default there. The program, the batch driver and the writers' own entry
// each ask for this; only the first call of a process changes anything.
namespace FileSizeSignal {

void Ignore();

} // namespace FileSizeSignal
