// The intake's message about the files that give no row, as a person reads and copies it.
#include "ProgramEndToEnd.h"

#include <QFileInfo>

using namespace E2E;

namespace {

// A message box has no title of its own: the desktop names it after the program.
const QString kNotAddedMessage = QStringLiteral("^Tarnwick 2$");

// The clipboard once it holds what `holds` looks for, else what it held last (the caller compares it, and says what
// was not there).
QString clipboardOnce(Desktop& desk, const std::function<bool(const QString&)>& holds)
{
    QString copied;
    (void)Desktop::WaitFor([&] { return holds(copied = desk.Clipboard()); });
    return copied;
}

} // namespace

// 250 damaged photos in a folder given on the command line: the message names every one in a list that scrolls,
// inside a box that fits the screen. Ctrl+C copies the whole message; Select All and Copy in the list, every name.
TEST_F(ProgramEndToEnd, AMessageAboutManyFilesNamesEveryOneAndCopies)
{
    constexpr int kCount = 250;
    QStringList damaged;
    for (int index = 0; index < kCount; ++index) {
        const QString path = Photos() + QStringLiteral("/damaged-%1.jpg").arg(index, 3, 10, QLatin1Char('0'));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 cut short");
        damaged << QFileInfo(path).canonicalFilePath();
    }
    const QString main = StartFirstTime({ Photos() });
    ASSERT_FALSE(main.isEmpty());
    const QString told = desk().WaitWindow(kNotAddedMessage);
    ASSERT_FALSE(told.isEmpty()) << "the damaged photos are not told";
    EXPECT_LT(desk().Shot(told).height(), 500) << "the message does not fit the screen";

    desk().Activate(told);
    desk().Key(QStringLiteral("ctrl+c"));
    const QString header = QStringLiteral("250 files could not be added.");
    const QString whole = clipboardOnce(desk(), [&](const QString& text) { return text.startsWith(header); });
    EXPECT_TRUE(whole.startsWith(header
        + QStringLiteral("\n\nThese files are damaged, not in a format that can be "
                         "read, or larger than 50 MB:\n\n")))
        << whole.left(300).toStdString();
    EXPECT_EQ(whole.split(u'\n').mid(4), damaged) << "the message copies with every name";

    // The list is the next stop of Tab after OK; what it holds is every name, one a line.
    desk().Key(QStringLiteral("Tab"));
    desk().Key(QStringLiteral("ctrl+a"));
    desk().Key(QStringLiteral("ctrl+c"));
    const QString listed = clipboardOnce(desk(), [&](const QString& text) { return !text.startsWith(header); });
    EXPECT_EQ(listed.split(u'\n'), damaged) << "the list shows every name";

    desk().Key(QStringLiteral("Return"));
    EXPECT_TRUE(desk().WaitNoWindow(kNotAddedMessage)) << "Return in the list does not close the message";
    Quit(main);
}
