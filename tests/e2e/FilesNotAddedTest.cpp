// The intake's message about the files that give no row, as a person reads and copies it.
#include "ProgramEndToEnd.h"

#include <QFileInfo>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The whole message, as Ctrl+C copies it, once it reads `expected` (else what it read last), then dismissed.
QString toldAndDismissed(Desktop& desk, const QString& expected)
{
    const QString told = desk.WaitWindow(kNotAddedMessage);
    if (told.isEmpty())
        return QString();
    desk.Activate(told);
    desk.Key(QStringLiteral("ctrl+c"));
    const QString copied = clipboardOnce(desk, [&](const QString& text) { return text == expected; });
    desk.Key(QStringLiteral("Return"));
    return copied;
}

// `depth` nested folders of 250-character names in `root` and a copy of `photo` in the deepest: the paths go past
// what the system takes, so each folder is made from the one before it. Returns the first path the system refuses.
QString makeDeepPhoto(const QString& root, int depth, const QString& photo)
{
    QFile source(photo);
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = source.readAll();
    const QByteArray name(250, 'v');
    QString path = root;
    QString refused;
    int folder = ::open(QFile::encodeName(root).constData(), O_DIRECTORY);
    for (int level = 0; level <= depth && folder >= 0; ++level) {
        const bool last = level == depth;
        path += u'/' + (last ? QStringLiteral("photo.jpg") : QString::fromLatin1(name));
        if (refused.isEmpty() && QFile::encodeName(path).size() >= PATH_MAX)
            refused = path;
        int next = -1;
        if (last) {
            next = ::openat(folder, "photo.jpg", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (next >= 0 && ::write(next, bytes.constData(), size_t(bytes.size())) != bytes.size())
                refused.clear();
        } else if (::mkdirat(folder, name.constData(), 0755) == 0) {
            next = ::openat(folder, name.constData(), O_DIRECTORY);
        }
        ::close(folder);
        folder = next;
    }
    if (folder < 0)
        return QString();
    ::close(folder);
    return refused;
}

} // namespace

// A mistyped name and a photo whose path is longer than the system allows, given to a second launch: neither adds a
// row, and the message names each with the system's reason, the name as given and the folder the system refuses.
TEST_F(ProgramEndToEnd, PathsThatNameNothingOrAreTooLongAreToldWithTheirReason)
{
    const QString photos = QFileInfo(Photos()).canonicalFilePath();
    ASSERT_TRUE(QDir(photos).mkdir(QStringLiteral("vlong")));
    const QString tooLong
        = makeDeepPhoto(photos + QStringLiteral("/vlong"), 17, MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen));
    ASSERT_FALSE(tooLong.isEmpty()) << "the nested folders could not be made";
    ASSERT_TRUE(QFile::remove(photos + QStringLiteral("/a.jpg")));
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());

    QProcess second;
    second.setProcessEnvironment(m_program.processEnvironment());
    second.setWorkingDirectory(photos);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(TARNWICK_PROGRAM), { QStringLiteral("no/such/photo.jpg"), QStringLiteral("vlong") });
    ASSERT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "the second launch does not end";
    const QString expected = QStringLiteral("2 files could not be added.\n\nThese files and folders could not be "
                                            "opened, for the reason after each:\n\n")
        + photos + QStringLiteral("/no/such/photo.jpg (No such file or directory)\n") + tooLong
        + QStringLiteral(" (File name too long)");
    const QString told = toldAndDismissed(desk(), expected);
    EXPECT_EQ(told.toStdString(), expected.toStdString());
    EXPECT_TRUE(desk().WaitNoWindow(kNotAddedMessage));
    Quit(main);
    // Only a walk from folder to folder removes what no path can name.
    QProcess::execute(QStringLiteral("rm"), { QStringLiteral("-rf"), photos + QStringLiteral("/vlong") });
}

// A folder the program may not read, inside a folder given on the command line: the rest is listed, and the message
// names the folder with the system's reason. Root reads every folder, so then the program runs as another user (in a
// user namespace of its own, where the files are not its own).
TEST_F(ProgramEndToEnd, AFolderThatCannotBeReadIsToldWithItsReason)
{
    if (::geteuid() == 0) {
        if (QProcess::execute(QStringLiteral("unshare"), { QStringLiteral("--user"), QStringLiteral("true") }) != 0)
            GTEST_SKIP() << "no user namespace here, and root reads every folder";
        const QString wrapper = m_account.file(QStringLiteral("as-another-user"));
        QFile script(wrapper);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec unshare --user \"" + QFile::encodeName(Program) + "\" \"$@\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        Program = wrapper;
    }
    const QString photos = QFileInfo(Photos()).canonicalFilePath();
    MakePhoto(QStringLiteral("good.jpg"), Qt::darkGreen);
    ASSERT_TRUE(QDir(photos).mkpath(QStringLiteral("locked")));
    QFile::copy(photos + QStringLiteral("/good.jpg"), photos + QStringLiteral("/locked/hidden.jpg"));
    ASSERT_EQ(::chmod(QFile::encodeName(photos + QStringLiteral("/locked")).constData(), 0), 0);
    const QString main = StartFirstTime({ photos });
    ASSERT_FALSE(main.isEmpty());
    const QString expected = QStringLiteral("1 file could not be added.\n\nThese files and folders could not be "
                                            "opened, for the reason after each:\n\n")
        + photos + QStringLiteral("/locked (Permission denied)");
    const QString told = toldAndDismissed(desk(), expected);
    ::chmod(QFile::encodeName(photos + QStringLiteral("/locked")).constData(), 0755);
    EXPECT_EQ(told.toStdString(), expected.toStdString());
    Quit(main);
}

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
