#pragma once

#include "platform/FolderItem.h"

#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <vector>

// The HTML viewer. A page held only in memory is written to a private temporary file (mode 0600) and shown from
// there; the viewer deletes its files when it goes. Pages show as untrusted: the viewer shows only the safe part of a
// page that it builds from it (SafePage: headings, paragraphs, lists, emphasis, links, line breaks), so no script
// runs, nothing is loaded from outside, no page can hold the program up, and links open only through the owner.
class HTMLViewerVBK : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HTMLViewerVBK(QWidget* parent = nullptr);
    ~HTMLViewerVBK() override;

    // A link the user clicked.
    std::function<void(const QUrl& url)> NewWindow;

    // The web view can always be used here.
    bool IsAvailable() const { return true; }
    // Shows the page in the file; answers 0, or the system's error number when the file cannot be read (the
    // viewer then keeps what it showed).
    int LoadPage(const FolderItem& file);

    // Writes the HTML to a new temporary file, shows it and keeps the file until the viewer goes. Failures are
    // told to the user; the caller learns nothing of them.
    void LoadTemporaryPageVBK(const QString& html);

    // The page files this viewer keeps, oldest first.
    const std::vector<FolderItem>& TemporaryPages() const { return xLoadTempPages; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    std::vector<FolderItem> xLoadTempPages;
};
