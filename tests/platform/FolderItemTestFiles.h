#pragma once

#include "platform/FolderItemFaults.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Small file helpers shared by the tests of files and file operations.
namespace FolderItemTestFiles {

inline void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Fails the given step on paths holding `pathPart` with the given errno while it lives; faults stack.
class Fault
{
public:
    Fault(FolderItemFaults::Step step, int error, QString pathPart = {})
    {
        m_previous = FolderItemFaults::SetHook({});
        FolderItemFaults::SetHook([=, previous = m_previous](FolderItemFaults::Step s, const QString& path) {
            if (s == step && path.contains(pathPart))
                return error;
            return previous ? previous(s, path) : 0;
        });
    }
    ~Fault() { FolderItemFaults::SetHook(m_previous); }
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;

private:
    FolderItemFaults::Hook m_previous;
};

} // namespace FolderItemTestFiles
