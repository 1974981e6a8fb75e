/*
 * Checks a web address, then passes it to the opener that was set, or else to the desktop.
 */
#include "online/BrowserLink.h"

#include <QDesktopServices>

namespace BrowserLink {

namespace {

Opener g_opener;

} // namespace

bool Open(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) || url.host().isEmpty())
        return false;
    if (g_opener)
        g_opener(url);
    else
        QDesktopServices::openUrl(url);
    // Means handed over, not shown: the desktop's own result is not looked at.
    return true;
}

Opener SetOpener(Opener opener)
{
    Opener previous = std::move(g_opener);
    g_opener = std::move(opener);
    return previous;
}

} // namespace BrowserLink
