/*
 * Checks reading and writing of XML property lists, and the preference domains built on them. The
 * first tests pass values through Write and Parse, feed Parse input it must refuse, and look at
 * how files are replaced or moved aside on disk. The PlistDomainTest fixture then points the
 * preferences at a temporary folder and follows a domain from loading through SetValue to
 * Synchronize. Domains are cached by name across the process, so ForgetAll has to run before a
 * test puts a new file in place and expects it to be read. Inode numbers serve as the sign that a
 * file was really replaced.
 */
#include "platform/PlistFile.h"
#include "platform/PlistDomain.h"
#include "platform/SystemLog.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the values most easily lost on the way through text. 9007199254740993 is 2^53 + 1, which a
// double cannot hold, and Whole must not come back as an integer. The \r in Text has to be written
// in escaped form, since an XML parser turns a plain \r\n into \n. The data starts with a zero
// byte, so its length is passed explicitly.
PlistValue everyKind()
{
    PlistValue::DictItems inner { { "Quality", PlistValue::Integer(85) }, { "Name", PlistValue::String("Web") } };
    return PlistValue::Dictionary({
        { "Text", PlistValue::String(QString::fromUtf8("a & b < c > d \"é\" \r\n\t end")) },
        { "Empty", PlistValue::String("") },
        { "Yes", PlistValue::Boolean(true) },
        { "No", PlistValue::Boolean(false) },
        { "Int32", PlistValue::Integer(-2147483648LL) },
        { "Int64", PlistValue::Integer(9007199254740993LL) },
        { "Double", PlistValue::Real(0.1) },
        { "Whole", PlistValue::Real(3.0) },
        { "Date", PlistValue::DateValue(447138367) },
        { "Data", PlistValue::Data(QByteArray("\x00\x01\xFE\xFF", 4)) },
        { "Dict", PlistValue::Dictionary(inner) },
        { "Presets", PlistValue::Array({ PlistValue::Dictionary(inner), PlistValue::Dictionary({}) }) },
        { "NoItems", PlistValue::Array({}) },
    });
}

} // namespace

TEST(PlistFile, EveryKindSurvivesWriteAndParse)
{
    const PlistValue value = everyKind();
    const std::optional<PlistValue> back = PlistFile::Parse(PlistFile::Write(value));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
    EXPECT_EQ(back->Find("Whole")->GetKind(), PlistValue::Kind::Real) << "a whole real stays a real";
}

TEST(PlistFile, ReadsFilesOfOtherWritersWithTheirDeclarationsAndComments)
{
    // Blanks around the number and line breaks inside the data must be ignored: AAEC/w== decodes
    // to 00 01 02 FF. The date counts seconds from the start of 2001 in UTC: 5175 days * 86400 +
    // 18367 = 447138367.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\"><!-- note --><dict>\n"
                           "  <key>Port</key> <integer> 8080 </integer>\n"
                           "  <key>Blob</key> <data>\n AAEC\n /w==\n</data>\n"
                           "  <key>When</key> <date>2015-03-04T05:06:07Z</date>\n"
                           "</dict></plist>\n";
    const std::optional<PlistValue> v = PlistFile::Parse(xml);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Find("Port")->IntegerValue(), 8080);
    EXPECT_EQ(v->Find("Blob")->DataValue(), QByteArray("\x00\x01\x02\xFF", 4));
    EXPECT_EQ(v->Find("When")->AbsoluteTime(), 447138367);
}

TEST(PlistFile, CharactersXmlCannotCarryStillGiveAParsableDocument)
{
    const PlistValue value
        = PlistValue::Dictionary({ { QString("k\x01"), PlistValue::String(QString::fromLatin1("a\x00b", 3)) } });
    const std::optional<PlistValue> back = PlistFile::Parse(PlistFile::Write(value));
    ASSERT_TRUE(back);
    // U+0001 is not allowed in XML 1.0 even as an escape, so the writer puts the replacement
    // character in its place. The key changes, but the rest of the document stays readable.
    EXPECT_EQ(back->Entries()[0].first, QString("k") + QChar(QChar::ReplacementCharacter));
}

TEST(PlistFile, ParseRefusesWhatIsNotOnePropertyList)
{
    const QByteArray good = PlistFile::Write(everyKind());
    const QByteArray cases[] = {
        good.left(good.size() / 2), // truncated
        "this is not XML", // not XML
        "", // empty
        "<html><body/></html>", // another document
        "<plist><integer>12abc</integer></plist>", // a value not of its kind
        "<plist><real>1,5</real></plist>", "<plist><date>yesterday</date></plist>", "<plist><data>!!!</data></plist>",
        "<plist><dict><string>no key</string></dict></plist>", // a dictionary entry without a key
        "<plist><dict><key>k</key></dict></plist>", // a key without a value
        "<plist><colour>red</colour></plist>", // an unknown kind
        "<plist><string>a</string><string>b</string></plist>", // two values
        "<plist><string>a<b/></string></plist>",
        "<plist><dict><key>k</key><string>v</string>", // unclosed
    };
    // Each refusal must also come with a reason, as callers may have nothing else to report.
    for (const QByteArray& xml : cases) {
        QString error;
        EXPECT_FALSE(PlistFile::Parse(xml, &error)) << xml.left(60).toStdString();
        EXPECT_FALSE(error.isEmpty()) << xml.left(60).toStdString();
    }
    // The tags are balanced and the kinds are known, so depth is the one ground for refusing this.
    // Somewhere below 300 levels the parser has to stop.
    QByteArray deep
        = "<plist>" + QByteArray("<array>").repeated(300) + QByteArray("</array>").repeated(300) + "</plist>";
    EXPECT_FALSE(PlistFile::Parse(deep)) << "nesting is bounded";
}

TEST(PlistFile, AtomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    TestSupport::TempDir dir;
    const QString path = dir.file("sub/p.plist");
    // WriteAtomically returns an error text that is empty on success. The folder sub does not
    // exist yet, so the writer has to create it.
    ASSERT_EQ(PlistFile::WriteAtomically(path, "one"), "");
    // A variable, not a new type: the empty braces set the struct to zero.
    struct stat first
    {
    };
    stat(QFile::encodeName(path).constData(), &first);
    ASSERT_EQ(PlistFile::WriteAtomically(path, "two"), "");
    struct stat second
    {
    };
    stat(QFile::encodeName(path).constData(), &second);
    // The new file is created while the old one still exists, so the two cannot share an inode
    // number.
    EXPECT_NE(first.st_ino, second.st_ino) << "replaced by a rename, not rewritten in place";
    EXPECT_EQ(second.st_mode & 0777, 0600u);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "two");
    // Hidden files are listed too, so a leftover temporary with a leading dot would be found.
    EXPECT_EQ(QDir(dir.file("sub")).entryList(QDir::Files | QDir::Hidden), QStringList { "p.plist" });
}

TEST(PlistFile, AtomicWriteThroughASymbolicLinkKeepsTheLink)
{
    TestSupport::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file("dotfiles")));
    ASSERT_EQ(PlistFile::WriteAtomically(dir.file("dotfiles/p.plist"), "old"), "");
    ASSERT_TRUE(QFile::link(dir.file("dotfiles/p.plist"), dir.file("p.plist")));
    // A rename onto the link's own path would put a plain file in its place and leave the target
    // with the old contents. The writer therefore has to resolve the link and replace the file
    // behind it.
    ASSERT_EQ(PlistFile::WriteAtomically(dir.file("p.plist"), "new"), "");
    EXPECT_TRUE(QFileInfo(dir.file("p.plist")).isSymLink());
    QFile target(dir.file("dotfiles/p.plist"));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "new");
}

TEST(PlistFile, MoveAsideNeverReplacesAKeptFile)
{
    TestSupport::TempDir dir;
    QStringList kept;
    // The same path is moved aside twice with the same label, so the second move must find a free
    // name instead of overwriting the first.
    for (const char* contents : { "first", "second" }) {
        ASSERT_EQ(PlistFile::WriteAtomically(dir.file("p.plist"), contents), "");
        const std::optional<QString> aside = PlistFile::MoveAside(dir.file("p.plist"), "damaged");
        ASSERT_TRUE(aside);
        kept << *aside;
    }
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_FALSE(QFile::exists(dir.file("p.plist")));
    QFile first(kept[0]);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "first");
}

namespace {

// Gives each test a folder of its own, an empty domain cache and a captured system log.
class PlistDomainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is set before the cache is dropped, so that a domain fetched afterwards takes
        // its path from here. Setting it for each test also undoes the test that unsets the
        // variable.
        qputenv("TARNWICK_PREFS_DIR", m_dir.path().toUtf8());
        PlistDomain::ForgetAll();
        m_logSink.emplace([this](const QString& line) { m_log << line; });
    }
    void TearDown() override
    {
        // The sink writes into m_log through this, so it is removed before the fixture goes away.
        m_logSink.reset();
        PlistDomain::ForgetAll();
    }
    // Until ForgetAll is called this gives the same domain each time, so a value set through one
    // call is written by Synchronize through another.
    std::shared_ptr<PlistDomain> app() { return PlistDomain::ForName(PlistDomain::ApplicationID()); }
    QString path() const { return m_dir.file("com.velbrooksw.Tarnwick.plist"); }
    // Writes the bytes directly, without PlistFile, so that damaged contents can be put in place.
    // A failed ASSERT here leaves just this helper, not the test that called it.
    void writeFile(const QByteArray& bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives 0 when there is no file, which lets a test tell "not written" from "written".
    ino_t inode() const
    {
        struct stat st
        {
        };
        return stat(QFile::encodeName(path()).constData(), &st) == 0 ? st.st_ino : 0;
    }

    TestSupport::TempDir m_dir;
    QStringList m_log;
    // Declared after m_log and so destroyed before it, which keeps the sink from outliving the
    // list it fills.
    std::optional<ScopedSystemLog> m_logSink;
};

} // namespace

TEST_F(PlistDomainTest, FolderComesFromTheOverrideElseTheXdgConfigFolder)
{
    EXPECT_EQ(app()->FilePath(), path());
    qunsetenv("TARNWICK_PREFS_DIR");
    EXPECT_EQ(PlistDomain::Folder(), qEnvironmentVariable("XDG_CONFIG_HOME"));
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(PlistDomain::Folder(), QDir::homePath() + "/.config");
    // SetUp does not restore this variable, so it is put back here for the tests that follow.
    qputenv("XDG_CONFIG_HOME", config);
}

TEST_F(PlistDomainTest, AWriteThatChangesNothingDoesNoIo)
{
    ASSERT_TRUE(app()->SetValue("k", PlistValue::String("v")));
    ASSERT_TRUE(app()->Synchronize());
    const ino_t written = inode();
    ASSERT_NE(written, 0u);
    // Setting an equal value and removing an absent key must not mark the domain as changed. If
    // they did, Synchronize would replace the file and the inode would differ.
    app()->SetValue("k", PlistValue::String("v"));
    app()->RemoveKey("absent");
    ASSERT_TRUE(app()->Synchronize());
    EXPECT_EQ(inode(), written);
    app()->SetValue("k", PlistValue::String("w"));
    ASSERT_TRUE(app()->Synchronize());
    EXPECT_NE(inode(), written);
}

TEST_F(PlistDomainTest, ForeignDomainsAreEmptyAndReadOnly)
{
    const auto global = PlistDomain::ForName("NSGlobalDomain");
    EXPECT_FALSE(global->SetValue("AppleKeyboardUIMode", PlistValue::Integer(2)));
    EXPECT_FALSE(global->CopyValue("AppleKeyboardUIMode"));
    // Nothing was accepted, so there is nothing to write, and that counts as success.
    EXPECT_TRUE(global->Synchronize());
}

TEST_F(PlistDomainTest, DamagedFileGivesDefaultsOneLogLineAndIsKeptAside)
{
    const QByteArray damaged[] = {
        PlistFile::Write(PlistValue::Dictionary({ { "k", PlistValue::String("v") } })).chopped(20), // truncated
        "\x89PNG not xml at all", // not XML
        PlistFile::Write(PlistValue::Array({ PlistValue::String("v") })), // wrong root
        "<plist><dict><key>ProxyPort</key><integer>eighty</integer></dict></plist>", // wrong types
    };
    for (const QByteArray& bytes : damaged) {
        // Each round starts from scratch: without ForgetAll the domain of the previous round would
        // answer from memory, and its kept file would upset the count of one below.
        PlistDomain::ForgetAll();
        m_log.clear();
        for (const QString& f : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_dir.file(f));
        writeFile(bytes);

        EXPECT_FALSE(app()->CopyValue("k"));
        ASSERT_EQ(m_log.size(), 1) << bytes.left(40).toStdString();
        EXPECT_TRUE(m_log[0].contains("damaged")) << m_log[0].toStdString();
        const QStringList aside = QDir(m_dir.path()).entryList({ "*.damaged-*" }, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(m_dir.file(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);

        // After the damaged file has been moved away the domain works normally and writes a new
        // file beside it.
        app()->SetValue("k", PlistValue::String("new"));
        EXPECT_TRUE(app()->Synchronize());
        EXPECT_EQ(QDir(m_dir.path()).entryList({ "*.damaged-*" }, QDir::Files), aside) << "never overwritten";
    }
}

// A pipe would block the read for ever, a device could deliver bytes without end, and a new file written over a
// dangling link or a folder would lose what the person put there: what is in the file's place is neither read nor
// replaced, and it is told as a damaged file is, as left where it is.
TEST_F(PlistDomainTest, SomethingOtherThanAFileAtThePathIsNeitherReadNorReplacedButTold)
{
    const QByteArray native = QFile::encodeName(path());
    const struct
    {
        // The functions create the object at the path and return 0 on success. The type is that of
        // the object itself, so both links expect S_IFLNK whatever they point to.
        const char* what;
        std::function<int()> make;
        mode_t type;
    } cases[] = {
        { "a pipe", [&] { return mkfifo(native.constData(), 0600); }, S_IFIFO },
        { "a folder", [&] { return mkdir(native.constData(), 0700); }, S_IFDIR },
        { "a dangling link", [&] { return symlink("no-such-file.plist", native.constData()); }, S_IFLNK },
        { "a link to a device", [&] { return symlink("/dev/zero", native.constData()); }, S_IFLNK },
    };
    for (const auto& c : cases) {
        PlistDomain::ForgetAll();
        ASSERT_EQ(c.make(), 0) << c.what;
        EXPECT_FALSE(app()->CopyValue("k")) << c.what;
        app()->SetValue("k", PlistValue::String("v"));
        // The value is accepted in memory, but saving must fail, since it would replace what is
        // there.
        EXPECT_FALSE(app()->Synchronize()) << c.what;
        struct stat st
        {
        };
        // lstat looks at the link itself; stat would follow it and fail on the dangling one.
        ASSERT_EQ(lstat(native.constData(), &st), 0) << c.what;
        EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.what;
        // QDir::System is needed for pipes and broken links to be listed. One entry means that
        // nothing was created beside the object.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 1)
            << c.what;
        const std::optional<PlistDomain::DamagedFile> damaged = app()->TakeDamagedFile();
        ASSERT_TRUE(damaged) << c.what;
        EXPECT_EQ(damaged->path, path());
        EXPECT_FALSE(damaged->movedAside);
        // Taking the report clears it, so a second call gets nothing.
        EXPECT_FALSE(app()->TakeDamagedFile()) << "told once";
        // The C function removes an empty folder as well as a file or link, clearing the path for
        // the next case.
        ASSERT_EQ(remove(native.constData()), 0);
    }
}

TEST_F(PlistDomainTest, AnUnreadableFileIsLeftAloneAndNotOverwritten)
{
    writeFile(PlistFile::Write(PlistValue::Dictionary({ { "k", PlistValue::String("v") } })));
    ASSERT_EQ(chmod(QFile::encodeName(path()).constData(), 0), 0);
    // A privileged user can read the file in spite of mode 0, so the situation cannot be set up
    // and the test is skipped.
    if (QFile(path()).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with privileges that read any file";
    EXPECT_FALSE(app()->CopyValue("k"));
    app()->SetValue("k", PlistValue::String("other"));
    // The folder is still writable, so a rename over the file would succeed. The domain itself has
    // to refuse, because it could not read the values it would be replacing.
    EXPECT_FALSE(app()->Synchronize());
    // Permissions are given back so that the test can read the file and see the old value still in
    // it.
    chmod(QFile::encodeName(path()).constData(), 0600);
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<string>v</string>"));
}
