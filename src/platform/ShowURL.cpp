/*
 * Checks a link and hands it on, or tells the person why nothing opened. ShowURL parses the text,
 * mayOpen decides by scheme, and tellRefused reports a refusal. An accepted address goes to the
 * installed opener or else to the desktop, and a failure there brings up a second message.
 */
#include "platform/ShowURL.h"

#include "platform/AppBundle.h"
#include "platform/Presenter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

Seam<URLOpener>& openerSeam()
{
    static Seam<URLOpener> seam;
    return seam;
}

// A page the program ships, such as its release notes: resolved first, so ".." and links cannot lead out.
bool isShippedPage(const QUrl& url)
{
    const QString resources
        = QFileInfo(AppBundle(AppBundle::BundleFolder()).ResourcesFolder().NativePath()).canonicalFilePath();
    const QString page = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. With an empty resources path the
    // prefix would be a bare "/" and match any absolute path. The added slash keeps a neighbour
    // such as /x/Resources2 from passing for /x/Resources.
    return !resources.isEmpty() && !page.isEmpty() && page.startsWith(resources + QLatin1Char('/'));
}

bool mayOpen(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // A mail address has no host; it stands in the path.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return url.isLocalFile() && isShippedPage(url);
}

// A link that goes nowhere is told, so that a click on it is not met with silence.
void tellRefused(const QString& url)
{
    constexpr qsizetype kShownLength = 300;
    QString explanation = QStringLiteral(
        "Only links to web pages and e-mail addresses are opened, never links to files or other programs.");
    if (!url.isEmpty()) {
        QString shown = url;
        // If the 300th unit is the first half of a surrogate pair, the cut comes one unit earlier,
        // so no half character is shown before the ellipsis.
        if (shown.size() > kShownLength)
            shown = shown.left(kShownLength - (shown[kShownLength - 1].isHighSurrogate() ? 1 : 0)) + QChar(0x2026);
        explanation += QStringLiteral(" It leads to:\n\n") + shown;
    }
    Presenter::Show({ QStringLiteral("The link was not opened."), explanation, {}, Presenter::Icon::Caution });
}

} // namespace

bool ShowURL(const QString& url)
{
    const QUrl address(url);
    if (!mayOpen(address)) {
        tellRefused(url);
        return false;
    }
    const URLOpener opener = openerSeam().Get();
    // The opener gets the text as it was passed in, the desktop the parsed address.
    if (opener ? opener(url) : QDesktopServices::openUrl(address))
        return true;
    Presenter::Show({ QStringLiteral("The address could not be opened."),
        QStringLiteral("No web browser or other program could open it. You can copy the address and open it "
                       "yourself:\n\n")
            + (address.isLocalFile() ? address.toLocalFile() : url),
        {}, Presenter::Icon::Caution });
    return false;
}

ScopedURLOpener::ScopedURLOpener(URLOpener opener)
    : Scoped(openerSeam(), std::move(opener))
{
}
