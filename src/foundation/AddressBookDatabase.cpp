/*
 * Reads the user's own name and e-mail address from an address book kept as an SQLite file. Each
 * call opens its own read-only connection, walks the cards marked as the user's and stops at the
 * first that yields a non-empty text. A file that cannot be opened or a query that fails gives an
 * empty text, not an error. Name and address are searched separately, so they may come from
 * different cards.
 */
#include "foundation/AddressBookDatabase.h"

#include "foundation/ExtensionDatabase.h"
#include "platform/TextCompare.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <functional>

namespace AddressBookDatabase {

namespace {

// A private read-only connection to the file for the life of the object. A missing file is never created: it is
// not opened at all.
class ReadOnlyConnection
{
public:
    // Qt keeps connections in a process-wide table by name, and adding a name again replaces the
    // earlier connection. The UUID keeps simultaneous calls apart.
    explicit ReadOnlyConnection(const FolderItem& file)
        : m_name(QStringLiteral("AddressBook-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        if (file.IsNil() || !file.IsRegularFile())
            return;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // Kept apart from m_open because a connection that failed to open must still be removed
        // from Qt's table.
        m_added = true;
        db.setDatabaseName(file.NativePath());
        // Connect options take effect only when set before open.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_open = db.open();
    }
    ~ReadOnlyConnection()
    {
        if (!m_added)
            return;
        // No QSqlDatabase or QSqlQuery may still use the connection when it is removed. The
        // queries here are locals of functions that return before this object ends.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    ReadOnlyConnection(const ReadOnlyConnection&) = delete;
    ReadOnlyConnection& operator=(const ReadOnlyConnection&) = delete;

    bool IsOpen() const { return m_open; }
    QSqlDatabase Database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_added = false;
    bool m_open = false;
};

// Calls visit with each own card, in the order the query gives them, until it returns true.
void forEachOwnCard(const ReadOnlyConnection& connection, const std::function<bool(const QSqlRecord&)>& visit)
{
    QSqlQuery cards(connection.Database());
    if (!cards.exec(QStringLiteral("select * from ZABCDRECORD WHERE ZSOURCEWHERECONTACTISME = 1")))
        return;
    while (cards.next())
        if (visit(cards.record()))
            return;
}

bool named(const QSqlField& field, const char* name)
{
    return TextCompare::EqualsText(field.name(), QLatin1String(name));
}

// Columns are matched while walking the record, so a missing one leaves its part empty. First name
// "Jo" with no last name gives "Jo", without a trailing space.
QString cardName(const QSqlRecord& card)
{
    QString first, last, organisation;
    bool isOrganisation = false;
    for (int i = 0; i < card.count(); ++i) {
        const QSqlField field = card.field(i);
        if (named(field, "ZFIRSTNAME"))
            first = ExtensionDatabase::StringValueVBK(field);
        else if (named(field, "ZLASTNAME"))
            last = ExtensionDatabase::StringValueVBK(field);
        else if (named(field, "ZORGANIZATION"))
            organisation = ExtensionDatabase::StringValueVBK(field);
        else if (named(field, "ZDISPLAYFLAGS"))
            isOrganisation = !field.isNull() && field.value().toLongLong() == 1;
    }
    // An organisation without a name gives an empty text, and OwnName goes on to the next card.
    if (isOrganisation)
        return organisation;
    QStringList parts;
    for (const QString& part : { first, last })
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(' ');
}

QString cardEMail(const ReadOnlyConnection& connection, const QSqlRecord& card)
{
    const int keyIndex = card.indexOf(QStringLiteral("Z_PK"));
    if (keyIndex < 0 || card.isNull(keyIndex))
        return {};
    QSqlQuery addresses(connection.Database());
    addresses.prepare(QStringLiteral("select * from ZABCDEMAILADDRESS WHERE ZOWNER = ?"));
    addresses.addBindValue(qint32(card.value(keyIndex).toLongLong()));
    if (!addresses.exec())
        return {};
    while (addresses.next()) {
        const QSqlRecord row = addresses.record();
        // The query selects every column, so the address column is checked for before it is read.
        if (!row.contains(QStringLiteral("ZADDRESS")))
            continue;
        const QString address = ExtensionDatabase::StringValueVBK(row.field(QStringLiteral("ZADDRESS")));
        if (!address.isEmpty())
            return address;
    }
    return {};
}

} // namespace

QString OwnName(const FolderItem& databaseFile)
{
    const ReadOnlyConnection connection(databaseFile);
    if (!connection.IsOpen())
        return {};
    QString name;
    // The callback overwrites name for each card, so it ends up empty when no card has one.
    forEachOwnCard(connection, [&name](const QSqlRecord& card) {
        name = cardName(card);
        return !name.isEmpty();
    });
    return name;
}

QString OwnEMail(const FolderItem& databaseFile)
{
    const ReadOnlyConnection connection(databaseFile);
    if (!connection.IsOpen())
        return {};
    QString address;
    forEachOwnCard(connection, [&](const QSqlRecord& card) {
        address = cardEMail(connection, card);
        return !address.isEmpty();
    });
    return address;
}

} // namespace AddressBookDatabase
