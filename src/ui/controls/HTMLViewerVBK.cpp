#include "ui/controls/HTMLViewerVBK.h"

#include "files/FolderItemExtension_TempFiles.h"
#include "files/FolderItemExtension_TextFiles.h"
#include "platform/Presenter.h"
#include "platform/ShowURL.h"
#include "platform/SystemLog.h"
#include "platform/TaggedText.h"
#include "ui/controls/SafePage.h"

#include <QFile>
#include <QScrollBar>
#include <QTextDocument>

#include <cerrno>

HTMLViewerVBK::HTMLViewerVBK(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // A word wider than the viewer breaks where it must, so that no page needs a horizontal scroll bar.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QTextBrowser::anchorClicked, this, &HTMLViewerVBK::followLink);
}

HTMLViewerVBK::~HTMLViewerVBK()
{
    for (auto it = xLoadTempPages.rbegin(); it != xLoadTempPages.rend(); ++it) {
        if (!it->Exists())
            continue;
        it->Delete();
        if (it->LastErrorCode() != 0)
            SystemLog::Log(QStringLiteral("Failed to delete temporary HTML file at: ") + it->AbsolutePath());
    }
    xLoadTempPages.clear();
}

void HTMLViewerVBK::LoadTemporaryPageVBK(const QString& html, const QUrl& address)
{
    FolderItem file = FolderItemExtension::GetTempFolderItemVBK(true, QStringLiteral(".html"));
    if (file.IsNil()) {
        Presenter::ShowMessage(QStringLiteral("Could not load temporary HTML page because a temporary item could "
                                              "not be allocated on the startup disk."),
            QStringLiteral("Please ensure you have permission to write to this disk."));
        return;
    }
    if (!FolderItemExtension::SaveInfoToFileVBK(file, TaggedText::FromString(html), true)) {
        // Nothing was shown from it, but the page's text must not stay behind in the temporary folder.
        if (file.Exists())
            file.Delete();
        return;
    }
    if (!file.Exists()) {
        Presenter::ShowMessage(QStringLiteral("Failed to find temporary HTML page after it was written to the disk."),
            QStringLiteral("The temporary file may have been deleted before it could be read, or you may have not "
                           "had permission to create this file in the computer's temporary folder."));
        return;
    }
    if (const int code = showFile(file, address))
        Presenter::ShowMessage(QStringLiteral("HTMLViewer.LoadPage() is unavailable."),
            QStringLiteral("An OLE Exception has occured.\nCode: ") + QString::number(code));
    xLoadTempPages.push_back(file);
}

int HTMLViewerVBK::LoadPage(const FolderItem& file)
{
    return showFile(file, QUrl::fromLocalFile(file.NativePath()));
}

int HTMLViewerVBK::showFile(const FolderItem& file, const QUrl& address)
{
    QFile page(file.NativePath());
    if (!page.open(QIODevice::ReadOnly))
        return errno != 0 ? errno : EIO;
    // UTF-8 takes at most three bytes for one UTF-16 unit: this is all of the page that is shown.
    const QString html = QString::fromUtf8(page.read(SafePage::kMaxInput * 3));
    // A new document, laid out only once it is whole, in place of the one shown before.
    auto* shown = new QTextDocument(this);
    shown->setDefaultFont(font());
    const SafePage safe = SafePage::FromHTML(html);
    safe.Fill(*shown, address, palette().color(QPalette::Link));
    // The editor deletes the document it made itself; one made here is deleted here.
    QTextDocument* previous = document()->parent() == this ? document() : nullptr;
    setDocument(shown);
    delete previous;
    m_address = address;
    m_places.clear();
    for (const SafePage::Block& block : safe.blocks)
        for (const SafePage::Run& run : block.runs)
            for (const QString& place : run.anchors)
                m_places.insert(place);
    return 0;
}

// A link to a place of the page shown (its address with a fragment) stays in the page; any other leads out.
void HTMLViewerVBK::followLink(const QUrl& url)
{
    const auto page = [](const QUrl& address) { return address.toString(QUrl::RemoveFragment | QUrl::FullyEncoded); };
    if (url.hasFragment() && page(url) == page(m_address)) {
        scrollToPlace(url);
        return;
    }
    if (NewWindow)
        NewWindow(url);
    else
        ShowURL(url.toString(QUrl::FullyEncoded));
}

// As a browser finds the place: by the fragment as written, then percent-decoded; "#" and "#top" without such a
// place lead to the top. A place the page lacks leaves it where it is.
void HTMLViewerVBK::scrollToPlace(const QUrl& url)
{
    for (const QString& name : { url.fragment(QUrl::FullyEncoded), url.fragment(QUrl::FullyDecoded) }) {
        if (m_places.contains(name)) {
            scrollToAnchor(name);
            return;
        }
    }
    const QString name = url.fragment(QUrl::FullyDecoded);
    if (name.isEmpty() || name.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0)
        verticalScrollBar()->setValue(0);
}

// Nothing is ever fetched for a page (it holds no pictures or style sheets), nor for text set by other means.
QVariant HTMLViewerVBK::loadResource(int, const QUrl&)
{
    return QVariant();
}
