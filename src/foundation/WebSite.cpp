#include "foundation/WebSite.h"

#include <QHostAddress>
#include <QUrl>

namespace WebSite {

namespace {

Seam<QString>& addressSeam()
{
    static Seam<QString> seam;
    return seam;
}

// A test's own server on this machine, for the built program driven from outside; any other address is not taken,
// so the variable cannot send the program's requests to another machine.
QString testServer()
{
    const QString address = qEnvironmentVariable("TARNWICK_TEST_WEBSITE");
    const QUrl url(address, QUrl::StrictMode);
    const bool local = url.isValid()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && QHostAddress(url.host()).isLoopback() && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && (url.path().isEmpty() || url.path() == QLatin1String("/"));
    return local ? address : QString();
}

} // namespace

QString Address()
{
    QString address = addressSeam().Get();
    if (address.isEmpty())
        address = testServer();
    if (address.isEmpty())
        address = QStringLiteral(TARNWICK_WEBSITE);
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

QString URL(const QString& path)
{
    return Address() + path;
}

bool IsAllowed(const QString& url)
{
    const QUrl parsed(url);
    if (parsed.scheme() == QLatin1String("https"))
        return !parsed.host().isEmpty();
    return parsed.scheme() == QLatin1String("http") && QHostAddress(parsed.host()).isLoopback();
}

} // namespace WebSite

ScopedWebSite::ScopedWebSite(const QString& address)
    : Scoped(WebSite::addressSeam(), address)
{
}
