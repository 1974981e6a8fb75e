#include "platform/ShowURL.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
URLOpener& opener()
{
    static URLOpener current;
    return current;
}
} // namespace

void ShowURL(const QString& url)
{
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(QUrl(url));
}

URLOpener SetShowURLOpener(URLOpener replacement)
{
    URLOpener old = std::move(opener());
    opener() = std::move(replacement);
    return old;
}
