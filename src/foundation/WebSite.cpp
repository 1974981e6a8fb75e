#include "foundation/WebSite.h"

#include <QHostAddress>
#include <QUrl>

namespace WebSite {

namespace {

QString g_override;

} // namespace

QString Address()
{
    QString address = g_override.isEmpty() ? QStringLiteral(TARNWICK_WEBSITE) : g_override;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

QString URL(const QString& path)
{
    return Address() + path;
}

void SetAddressForTests(const QString& address)
{
    g_override = address;
}

bool IsAllowed(const QString& url)
{
    const QUrl parsed(url);
    if (parsed.scheme() == QLatin1String("https"))
        return !parsed.host().isEmpty();
    return parsed.scheme() == QLatin1String("http") && QHostAddress(parsed.host()).isLoopback();
}

} // namespace WebSite
