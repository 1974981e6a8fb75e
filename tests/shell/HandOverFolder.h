#pragma once

#include "platform/PrivateFolder.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

// The hand-over tests' socket, in a folder of the test's own closed to others as the runtime folder is.
inline const QString kHandOverSocket = QStringLiteral("hand-over.socket");

inline SharedFolder PrivateHandOverFolder(const TestSupport::TempDir& dir)
{
    EXPECT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
    return std::make_shared<OpenedFolder>(dir.path());
}
