#pragma once

#include "platform/FolderItem.h"

#include <QSet>
#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <vector>

// The HTML viewer. A page held only in memory is written to a private temporary file (mode 0600) and shown from
// there; the viewer deletes its files when it goes. Pages show as untrusted: the viewer shows only the safe part of a
// page that it builds from it (SafePage: headings, paragraphs, lists, emphasis, links, line breaks), so no script
// runs, nothing is loaded from outside and no page can hold the program up. A page's links resolve against the
// page's own address (where it came from, not the file it is shown from): a link into the page scrolls to its place
// there, any other goes out through the owner, else through the program's one way of opening links.
class HTMLViewerVBK : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HTMLViewerVBK(QWidget* parent = nullptr);
    ~HTMLViewerVBK() override;

    // A link the user clicked that leads out of the page, resolved. Without one, the link goes to ShowURL, which
    // opens web and mail addresses and tells the person of any other.
    std::function<void(const QUrl& url)> NewWindow;

    // The web view can always be used here.
    bool IsAvailable() const { return true; }
    // Shows the page in the file, its address the file's; answers 0, or the system's error number when the file
    // cannot be read (the viewer then keeps what it showed).
    int LoadPage(const FolderItem& file);

    // Writes the HTML to a new temporary file, shows it and keeps the file until the viewer goes. `address` is where
    // the page came from (a server's reply): its relative links lead to the pages beside it there. Without one, the
    // page has none: only its links into itself and absolute links lead anywhere. Failures are told to the user; the
    // caller learns nothing of them.
    void LoadTemporaryPageVBK(const QString& html, const QUrl& address = {});

    // The page files this viewer keeps, oldest first.
    const std::vector<FolderItem>& TemporaryPages() const { return xLoadTempPages; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    int showFile(const FolderItem& file, const QUrl& address);
    void followLink(const QUrl& url);
    void scrollToPlace(const QUrl& url);

    std::vector<FolderItem> xLoadTempPages;
    QUrl m_address; // of the page shown
    QSet<QString> m_places; // its places that links into it lead to
};
