// What the main window's panels offer: the image types beside all files when choosing images, folders alone when
// choosing folders.
#include "MainWindowFixture.h"

#include "files/FilePanel.h"
#include "graphics/ui/FileDialogBackend.h"
#include "job/ImageFileTypes.h"

#include <QFileDialog>

#include <vector>

namespace {
using MainWindowPanels = MainWindowFixture;
} // namespace

TEST_F(MainWindowPanels, ChooseImagesOffersEveryImageTypeBesideAllFiles)
{
    std::vector<FilePanel::Request> asked;
    // Each request is copied as it arrives, so that the dialogs can be built from it after both
    // calls have returned.
    const ScopedFilePanel panels([&](const FilePanel::Request& request) {
        asked.push_back(request);
        return FilePanel::Result {};
    });
    wndMain* window = NewMainWindow();
    window->HandleMenuItem(QStringLiteral("FileChooseImages"));
    window->PickAddImages(true);

    // The order of the two calls gives the indexes: asked[0] is the image request, asked[1] the
    // folder one. A missing request ends the test here, before either index is used.
    ASSERT_EQ(asked.size(), 2u);
    QStringList patterns;
    // Extensions png and jpg would give "*.png *.jpg"; whole filter strings are compared, so their
    // order counts too.
    for (const QString& extension : ImageFileTypes::ReadableExtensions())
        patterns << QStringLiteral("*.") + extension;
    EXPECT_EQ(FileDialogBackend::MakeDialog(asked[0])->nameFilters(),
        QStringList({ QStringLiteral("Image Files (%1)").arg(patterns.join(u' ')), QStringLiteral("All Files (*)") }));
    const auto folders = FileDialogBackend::MakeDialog(asked[1]);
    EXPECT_EQ(folders->labelText(QFileDialog::FileName), "Folders:");
    // Without QDir::Files in its filter the dialog lists directories but no plain files.
    EXPECT_FALSE(folders->filter().testFlag(QDir::Files));
}
