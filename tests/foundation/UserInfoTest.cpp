/*
 * Checks where the user's name and e-mail address come from: the own cards of an address book, or
 * the system account when no card helps. The address-book tests write a throwaway SQLite file
 * through AddressBookFile and then hand its path to the readers, so the fixture has to be finished
 * and closed before a reader opens it. The remaining tests cover the account's GECOS text and the
 * conversion of single database fields to strings.
 */
#include "foundation/AddressBookDatabase.h"
#include "foundation/ExtensionDatabase.h"
#include "foundation/GlobalMethods.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// One row of ZABCDRECORD. The texts and flags are variants so that a test can store SQL NULL as
// well as an empty string.
struct Card
{
    int key;
    int isMe;
    QVariant first, last, organisation, flags;
};

// One row of ZABCDEMAILADDRESS; owner holds the key of the Card it belongs to.
struct Address
{
    int owner;
    QVariant address;
};

// A small address-book file with the tables and columns the reader looks at.
class AddressBookFile
{
public:
    AddressBookFile(const QList<Card>& cards, const QList<Address>& addresses)
        : m_path(m_dir.file("AddressBook-v22.abcddb"))
    {
        {
            // The inner block ends the lives of db and q before removeDatabase, since Qt requires
            // that no object still uses a connection being removed. The connection has its own
            // name to leave the default connection alone.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
            db.setDatabaseName(m_path);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec("create table ZABCDRECORD (Z_PK integer primary key, ZSOURCEWHERECONTACTISME integer, "
                               "ZFIRSTNAME text, ZLASTNAME text, ZORGANIZATION text, ZDISPLAYFLAGS integer)"));
            EXPECT_TRUE(
                q.exec("create table ZABCDEMAILADDRESS (Z_PK integer primary key, ZOWNER integer, ZADDRESS text)"));
            for (const Card& c : cards) {
                q.prepare("insert into ZABCDRECORD values (?, ?, ?, ?, ?, ?)");
                // Values are bound by position, so this order must match the column order of the
                // create statement.
                for (const QVariant& v :
                    { QVariant(c.key), QVariant(c.isMe), c.first, c.last, c.organisation, c.flags })
                    q.addBindValue(v);
                EXPECT_TRUE(q.exec());
            }
            for (const Address& a : addresses) {
                // Z_PK is left out, so SQLite numbers the addresses in the order of the list.
                q.prepare("insert into ZABCDEMAILADDRESS (ZOWNER, ZADDRESS) values (?, ?)");
                q.addBindValue(a.owner);
                q.addBindValue(a.address);
                EXPECT_TRUE(q.exec());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("fixture");
    }
    FolderItem file() const { return FolderItem(m_path); }
    // Hashes the whole content, so a single changed byte shows up; a file that cannot be opened
    // gives an empty result.
    QByteArray digest() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : "";
    }

private:
    // Must stay declared before m_path, which is built from it: members are initialised in
    // declaration order.
    TestSupport::TempDir m_dir;
    QString m_path;
};

// A string variant without a value, which is bound as SQL NULL and so differs from an empty
// string.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

} // namespace

TEST(UserInfo, NameFromTheOwnCard)
{
    // Flags of 1 select the organisation, while 0 and 3 select the personal names, so testing the
    // lowest bit alone would get 3 wrong. A card that yields no name is skipped in favour of the
    // next own card, and a card that is not the user's never counts.
    const struct
    {
        const char* what;
        QList<Card> cards;
        const char* name;
    } cases[] = {
        { "last name only", { { 1, 1, kNull, "Doe", kNull, 0 } }, "Doe" },
        { "first name only", { { 1, 1, "Ann", "", kNull, 0 } }, "Ann" },
        { "first and last", { { 1, 1, "Ann", "Doe", kNull, 0 } }, "Ann Doe" },
        { "organisation card", { { 1, 1, "Ann", "Doe", "Acme", 1 } }, "Acme" },
        { "organisation card without organisation is passed over",
            { { 1, 1, "Ann", "Doe", "", 1 }, { 2, 1, "Bob", kNull, kNull, 0 } }, "Bob" },
        { "display flags 3 is a person", { { 1, 1, "Ann", "Doe", "Acme", 3 } }, "Ann Doe" },
        { "first card without a name", { { 1, 1, kNull, kNull, kNull, kNull }, { 2, 1, "Cy", "Li", kNull, 0 } },
            "Cy Li" },
        { "someone else's card", { { 1, 0, "Not", "Me", kNull, 0 } }, "" },
    };
    for (const auto& c : cases) {
        const AddressBookFile book(c.cards, {});
        EXPECT_EQ(AddressBookDatabase::OwnName(book.file()), c.name) << c.what;
    }
}

TEST(UserInfo, EMailFromTheOwnCards)
{
    // Card 1 is not the user's, and card 2 has only an empty and a NULL address, so the search
    // goes on to the first address of card 3. The name still comes from card 2: name and address
    // need not share a card.
    const AddressBookFile book(
        { { 1, 0, "Other", kNull, kNull, 0 }, { 2, 1, "Ann", kNull, kNull, 0 }, { 3, 1, "Ann", kNull, kNull, 0 } },
        { { 1, "other@example.org" }, { 2, "" }, { 2, kNull }, { 3, "ann@example.org" }, { 3, "second@example.org" } });
    EXPECT_EQ(AddressBookDatabase::OwnEMail(book.file()), "ann@example.org");
    EXPECT_EQ(GlobalMethods::GetUserInfo(book.file()), QStringList({ "Ann", "ann@example.org" }));
}

TEST(UserInfo, DatabaseFileIsOnlyRead)
{
    const AddressBookFile book({ { 1, 1, "Ann", kNull, kNull, 0 } }, { { 1, "ann@example.org" } });
    const QByteArray before = book.digest();
    EXPECT_EQ(AddressBookDatabase::OwnName(book.file()), "Ann");
    EXPECT_EQ(AddressBookDatabase::OwnEMail(book.file()), "ann@example.org");
    EXPECT_EQ(book.digest(), before);

    TestSupport::TempDir dir;
    // SQLite normally creates a file that it opens for writing, so a read of an absent path has to
    // be checked for leaving nothing behind.
    const FolderItem missing(dir.file("missing.abcddb"));
    EXPECT_EQ(AddressBookDatabase::OwnName(missing), "");
    EXPECT_EQ(AddressBookDatabase::OwnEMail(missing), "");
    EXPECT_FALSE(missing.Exists()) << "a missing file is never created";

    QFile junk(dir.file("junk.abcddb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Content that is not SQLite must end in empty results, the same as a missing file.
    junk.write("not a database");
    junk.close();
    EXPECT_EQ(AddressBookDatabase::OwnEMail(FolderItem(dir.file("junk.abcddb"))), "");
    EXPECT_EQ(AddressBookDatabase::OwnName(FolderItem(dir.file("junk.abcddb"))), "");
}

TEST(UserInfo, WithoutAnAddressBookTheAccountNameAndNoAddress)
{
    EXPECT_EQ(GlobalMethods::GetUserNameWithoutApproval(), GlobalMethods::AccountFullName());
    EXPECT_EQ(GlobalMethods::GetUserEMailWithoutApproval(), "");
    const passwd* pw = getpwuid(getuid());
    ASSERT_TRUE(pw);
    // The expected name is worked out from the passwd entry of whoever runs the test, so no
    // particular account is needed.
    EXPECT_EQ(GlobalMethods::AccountFullName(), GlobalMethods::FullNameFromGECOS(pw->pw_gecos, pw->pw_name));

    // The tables exist but hold no rows, so the name falls back to the account and the address
    // stays empty.
    const AddressBookFile nobody({}, {});
    EXPECT_EQ(GlobalMethods::GetUserInfo(nobody.file()), QStringList({ GlobalMethods::AccountFullName(), "" }));
}

TEST(UserInfo, FullNameFromGECOS)
{
    // The name is the part before the first comma, trimmed and read as UTF-8. An ampersand stands
    // for the login name with a capital first letter, so "& Smith" for ann gives Ann Smith.
    const struct
    {
        const char* gecos;
        const char* name;
    } cases[] = {
        { "Ann Doe,Room 1,555-1234,,", "Ann Doe" },
        { "  Ann Doe  ", "Ann Doe" },
        { "", "" },
        { ",Room 1", "" },
        { "& Smith", "Ann Smith" },
        { "J\xc3\xbcrgen", "Jürgen" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlobalMethods::FullNameFromGECOS(c.gecos, "ann"), QString::fromUtf8(c.name)) << c.gecos;
}

TEST(UserInfo, StringValueOfAField)
{
    QSqlField text("t", QMetaType::fromType<QString>());
    text.setValue(QString("Ann"));
    EXPECT_EQ(ExtensionDatabase::StringValueVBK(text), "Ann");
    // A NULL field reads as an empty string, so callers cannot tell the two apart by the text.
    QSqlField null("n", QMetaType::fromType<QString>());
    null.clear();
    EXPECT_EQ(ExtensionDatabase::StringValueVBK(null), "");
    QSqlField number("i", QMetaType::fromType<int>());
    number.setValue(42);
    EXPECT_EQ(ExtensionDatabase::StringValueVBK(number), "42");
    QSqlField bytes("b", QMetaType::fromType<QByteArray>());
    // Raw bytes are decoded as UTF-8: C3 BC must come out as one letter, not two.
    bytes.setValue(QByteArray("J\xc3\xbcrgen"));
    EXPECT_EQ(ExtensionDatabase::StringValueVBK(bytes), QString::fromUtf8("Jürgen"));
}
