#pragma once

#include "graphics/ThumbnailStore.h"

#include "support/TestSupport.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>

// Thumbnail-sized blobs of bytes of their own, so that a blob overwritten by another or by a hole shows.
inline QByteArray blob(int index)
{
    QByteArray bytes(3000 + (index * 2371) % 6000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + index * 7) % 251 + 1);
    return bytes;
}

// Waits until the store has given back to the file system what it is to give back.
[[nodiscard]] inline bool givenBack(const ThumbnailStore& store)
{
    QDeadlineTimer guard(TestSupport::kHangGuardMs);
    while (store.GivingBack() && !guard.hasExpired())
        QThread::msleep(1);
    return !store.GivingBack();
}
