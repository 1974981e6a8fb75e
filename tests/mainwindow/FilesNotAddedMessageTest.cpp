#include "mainwindow/FilesNotAddedMessage.h"

#include <gtest/gtest.h>

// What the message says of each kind of file that gives no row: one kind alone is introduced by its sentence; where
// there are several, each sentence says which names below are its own, in the order the names are listed. A path
// that could not be reached carries the system's reason after it.
TEST(FilesNotAddedMessage, EachKindSaysWhichNamesAreItsOwn)
{
    const QString damaged = QStringLiteral("These files are damaged, not in a format that can be read, or larger than "
                                           "50 MB");
    const QString notUtf8 = QStringLiteral("Names that are not valid UTF-8 cannot be opened. Rename these files, then "
                                           "add them again");
    const QString unreached = QStringLiteral("These files and folders could not be opened, for the reason after each");
    struct Case
    {
        const char* what;
        ImageIntake::NotAdded notAdded;
        QString message;
        QString details;
    };
    const Case cases[] = {
        { "a path alone",
            { {}, {}, { { QStringLiteral("/p/no/such.jpg"), QStringLiteral("No such file or directory") } }, {} },
            QStringLiteral("1 file could not be added.\n\n") + unreached + u':',
            QStringLiteral("/p/no/such.jpg (No such file or directory)") },
        { "every kind, and files listed already",
            { { QStringLiteral("/p/a.jpg") }, { QStringLiteral("/p/caf\uFFFD.png") },
                { { QStringLiteral("/p/locked"), QStringLiteral("Permission denied") },
                    { QStringLiteral("/p/v/long"), QStringLiteral("File name too long") } },
                { QStringLiteral("/p/b.jpg"), QStringLiteral("/p/c.jpg") } },
            QStringLiteral("4 files could not be added.\n\n2 other files were already in the list.\n\n") + damaged
                + QStringLiteral(": the first 1 below.\n\n") + notUtf8 + QStringLiteral(": the next 1 below.\n\n")
                + unreached + QStringLiteral(": the last 2 below."),
            QStringLiteral("/p/a.jpg\n\n/p/caf\uFFFD.png\n\n/p/locked (Permission denied)\n/p/v/long (File name too "
                           "long)") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FilesNotAddedMessage::Text text = FilesNotAddedMessage::Compose(c.notAdded);
        EXPECT_EQ(text.Message.toStdString(), c.message.toStdString());
        EXPECT_EQ(text.Details.toStdString(), c.details.toStdString());
    }
}
