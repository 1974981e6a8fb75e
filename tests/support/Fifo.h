#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO made by a test, where a photo is expected. When it goes, whoever is wrongly blocked opening or reading it is
// let go (a writer comes and leaves) and the name is removed, so a fault fails its test instead of hanging the run.
class Fifo
{
public:
    explicit Fifo(QString path)
        : m_path(std::move(path))
    {
        m_made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
    }
    ~Fifo()
    {
        const QByteArray name = QFile::encodeName(m_path);
        const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ::unlink(name.constData());
        if (writer >= 0)
            ::close(writer);
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool Made() const { return m_made; }
    const QString& Path() const { return m_path; }

private:
    QString m_path;
    bool m_made = false;
};
