/*
 * Checks the open, folder and save choosers without showing a window. FakePanels puts a handler in
 * place of the panel: it records the Request a chooser builds and returns a prepared Result. One
 * group of tests reads the recorded settings, another looks at the files made from the answer. The
 * handler must be in place before a chooser runs, and the answer must be set before the call whose
 * result is checked. The extension lists and the shortening of long save names are tested directly
 * as plain functions.
 */
#include "files/FilePanel.h"
#include "files/FolderItemExtension_Panels.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace FolderItemExtension;
using Request = FilePanel::Request;

namespace {

// Records every panel asked for and answers with a prepared result.
class FakePanels
{
public:
    // Entries stand in call order, so index 0 is the first chooser run. Appending may move them,
    // so a reference into the list must not be used once another chooser has run.
    QList<Request> requests;
    // Copied out at the time of each request, so a test can change it between two calls.
    FilePanel::Result answer;

private:
    // Declared last, so the handler starts after the two members it uses are built and ends before
    // they are destroyed. It captures this, so a FakePanels must stay where it was made.
    ScopedFilePanel m_panels { [this](const Request& r) {
        requests.append(r);
        return answer;
    } };
};

} // namespace

TEST(Panels, FreshOptions)
{
    const FolderDialogOptionsVBK o;
    EXPECT_EQ(o.Title, "Open");
    EXPECT_EQ(o.Prompt, "");
    EXPECT_TRUE(o.AllowFileSelection);
    EXPECT_TRUE(o.AllowFolderSelection);
    EXPECT_FALSE(o.AllowMultipleSelection);
    EXPECT_FALSE(o.AllowOpeningPackages);
    EXPECT_FALSE(o.ShowInvisibleFiles);
    EXPECT_TRUE(o.ResolveAliases);
    // Nil and empty are the "nothing set" values here; together they lead to the Plain run form in
    // the table further down.
    EXPECT_TRUE(o.StartDirectory.IsNil());
    EXPECT_TRUE(o.FilterExtensions.isEmpty());
}

TEST(Panels, AllowedExtensions)
{
    // The text is split at semicolons, blanks around a piece are trimmed and a leading dot is
    // dropped.
    EXPECT_EQ(AllowedExtensionsVBK(QList<FileType> { { "JPEG", ".jpg; .jpeg" } }), QStringList({ "jpg", "jpeg" }));
    // Just one dot goes, so "..tar" keeps its second.
    EXPECT_EQ(AllowedExtensionsVBK(QList<FileType> { { "x", "..tar" } }), QStringList({ ".tar" }));
    // Two types with the same extension are not merged.
    EXPECT_EQ(AllowedExtensionsVBK(QList<FileType> { { "a", ".png" }, { "b", "png" } }), QStringList({ "png", "png" }));
    // Empty pieces survive: ".gif;;" has two separators and so gives three entries.
    EXPECT_EQ(AllowedExtensionsVBK(QList<FileType> { { "e", ".gif;;" } }), QStringList({ "gif", "", "" }));
    EXPECT_TRUE(AllowedExtensionsVBK(std::nullopt).isEmpty());
}

TEST(Panels, OpenPanelSettingsAndRunForms)
{
    TestSupport::TempDir dir;
    const FolderItem start(dir.path());
    const FolderItem missing(dir.file("gone"));
    const QList<FileType> jpeg = { { "JPEG", ".jpg;.jpeg" } };
    // A non-nil start folder decides the run form, ahead of the types and even when the folder is
    // missing. The directory URL is stricter and is set only for a folder that exists, so the last
    // row expects ForDirectory with urlSet false.
    const struct
    {
        const char* what;
        FolderItem startDirectory;
        QList<FileType> types;
        Request::RunForm form;
        bool urlSet;
    } cases[] = {
        { "plain", {}, {}, Request::RunForm::Plain, false },
        { "types", {}, jpeg, Request::RunForm::ForTypes, false },
        { "start folder", start, {}, Request::RunForm::ForDirectory, true },
        { "start folder and types", start, jpeg, Request::RunForm::ForDirectory, true },
        { "start folder that does not exist", missing, {}, Request::RunForm::ForDirectory, false },
    };
    for (const auto& c : cases) {
        // A new recorder for each row keeps the count at 1 and the request at index 0.
        FakePanels panels;
        FolderDialogOptionsVBK o;
        o.StartDirectory = c.startDirectory;
        o.FilterExtensions = c.types;
        o.Title = "";
        GetOpenMasterDialogVBK(o);
        ASSERT_EQ(panels.requests.size(), 1) << c.what;
        const Request& r = panels.requests[0];
        EXPECT_EQ(r.kind, Request::Kind::Open);
        EXPECT_EQ(r.runForm, c.form) << c.what;
        EXPECT_EQ(r.directoryURL.isEmpty(), !c.urlSet) << c.what;
        // The folder is passed on as given: nil in the first two rows, the missing one in the
        // last.
        EXPECT_EQ(r.runDirectory, c.startDirectory) << c.what;
        EXPECT_EQ(r.runFileName, "") << c.what;
        EXPECT_EQ(r.runTypes, AllowedExtensionsVBK(c.types)) << c.what;
        EXPECT_EQ(r.title, QString("")) << "set even when empty";
        EXPECT_EQ(r.message, QString(""));
        // The option called Prompt ends up in the request's message, as the "Pick some" check
        // below shows; the request's own prompt is "Choose" even though the option was empty.
        EXPECT_EQ(r.prompt, "Choose");
    }

    FakePanels panels;
    FolderDialogOptionsVBK o;
    // The values set here differ from the defaults checked in FreshOptions, so a setting that was
    // not carried over would show.
    o.AllowMultipleSelection = true;
    o.AllowFolderSelection = false;
    o.AllowOpeningPackages = true;
    o.ShowInvisibleFiles = true;
    o.ResolveAliases = false;
    o.Title = "Choose images...";
    o.Prompt = "Pick some";
    o.StartDirectory = start;
    GetOpenMasterDialogVBK(o);
    const Request& r = panels.requests.at(0);
    EXPECT_TRUE(r.allowsMultipleSelection);
    EXPECT_FALSE(r.canChooseDirectories);
    EXPECT_TRUE(r.canChooseFiles);
    EXPECT_TRUE(r.treatsFilePackagesAsDirectories);
    EXPECT_TRUE(r.showsHiddenFiles);
    EXPECT_FALSE(r.resolvesAliases);
    EXPECT_EQ(r.title, QString("Choose images..."));
    EXPECT_EQ(r.message, QString("Pick some"));
    // Converted back to an item before comparing, so the test does not depend on how the URL is
    // spelled.
    EXPECT_EQ(FolderItem::FromURLPath(r.directoryURL), start);
}

TEST(Panels, OpenPanelResults)
{
    FakePanels panels;
    const QList<FolderItem> chosen = { FolderItem("/tmp/a.jpg"), FolderItem("/tmp/b") };
    // The leading number tells how the panel ended: 1 is confirmed, 0 is cancelled.
    panels.answer = { 1, chosen };
    EXPECT_EQ(GetOpenMasterDialogVBK(FolderDialogOptionsVBK()), chosen);
    EXPECT_EQ(SelectFolderVBK("Choose a Destination", "", {}), FolderItem("/tmp/a.jpg")) << "the first item only";
    EXPECT_EQ(GetOpenFileSW("t", "p", {}, { { "PNG", ".png" } }), FolderItem("/tmp/a.jpg"));

    // The chosen items stay in the answer on purpose: a chooser has to go by the number, not by
    // whether the list is empty.
    panels.answer = { 0, chosen };
    EXPECT_TRUE(GetOpenMasterDialogVBK(FolderDialogOptionsVBK()).isEmpty()) << "cancelled";
    EXPECT_TRUE(SelectFolderVBK("t", "", {}).IsNil());
    // The single-file choosers take the first item, so a confirmed but empty list must lead to nil
    // rather than to a read past its end.
    panels.answer = { 1, {} };
    EXPECT_TRUE(GetOpenMasterDialogVBK(FolderDialogOptionsVBK()).isEmpty()) << "confirmed with nothing chosen";
    EXPECT_TRUE(GetOpenFileSW("t", "", {}).IsNil());

    // Takes over from the recorder for the rest of the scope. Being declared later it is destroyed
    // first, so the two are undone in reverse order.
    const ScopedFilePanel none({});
    EXPECT_TRUE(GetOpenMasterDialogVBK(FolderDialogOptionsVBK()).isEmpty()) << "no panel to show is a cancel";
}

TEST(Panels, ConvenienceChoosersConfigureTheOpenPanel)
{
    FakePanels panels;
    SelectFolderVBK("Choose a Destination", "", {});
    GetOpenFileSW("Open file", "Which one?", FolderItem("/tmp"), { { "JPEG", ".jpg" }, { "PNG", ".png" } });
    // Both choosers have run before references into the list are taken.
    ASSERT_EQ(panels.requests.size(), 2);
    const Request& folder = panels.requests[0];
    EXPECT_FALSE(folder.canChooseFiles);
    EXPECT_TRUE(folder.canChooseDirectories);
    EXPECT_FALSE(folder.allowsMultipleSelection);
    EXPECT_EQ(folder.title, QString("Choose a Destination"));
    EXPECT_EQ(folder.message, QString(""));
    EXPECT_EQ(folder.runForm, Request::RunForm::Plain);
    EXPECT_TRUE(folder.resolvesAliases);
    EXPECT_TRUE(folder.canCreateDirectories) << "a destination may be a new folder";

    const Request& file = panels.requests[1];
    EXPECT_TRUE(file.canChooseFiles);
    EXPECT_FALSE(file.canChooseDirectories);
    EXPECT_EQ(file.message, QString("Which one?"));
    // The folder decides the form again, while the extensions of both types still travel in
    // runTypes, joined in order.
    EXPECT_EQ(file.runForm, Request::RunForm::ForDirectory);
    EXPECT_EQ(file.runTypes, QStringList({ "jpg", "png" }));
}

TEST(Panels, SaveNameIsCutKeepingItsExtension)
{
    const QString base(296, 'n');
    // The limit is 255 and the extension is kept whole: 296 + 5 characters become 250 + 5.
    EXPECT_EQ(CutSaveNameVBK(base + ".tiff"), QString(250, 'n') + ".tiff");
    EXPECT_EQ(CutSaveNameVBK(QString(300, 'n')), QString(255, 'n'));
    // A lone final dot counts as an extension of length one, leaving 254 for the rest.
    EXPECT_EQ(CutSaveNameVBK(QString(299, 'n') + "."), QString(254, 'n') + ".");
    EXPECT_EQ(CutSaveNameVBK("short.jpg"), "short.jpg");
    EXPECT_EQ(CutSaveNameVBK(QString(255, 'n')), QString(255, 'n'));
    // Names are limited in bytes: 200 two-byte letters are 400 bytes.
    const QString wide = QString(200, QChar(0x00E9)) + ".jpg";
    const QString cut = CutSaveNameVBK(wide);
    // With 4 bytes for ".jpg", 251 remain, room for 125 whole letters of two bytes. A cut through
    // the middle of a letter would fail the next check.
    EXPECT_LE(cut.toUtf8().size(), 255);
    EXPECT_TRUE(cut.endsWith(QString(QChar(0x00E9)) + ".jpg"));
}

TEST(Panels, SavePanelSettings)
{
    TestSupport::TempDir dir;
    FakePanels panels;
    panels.answer = { 1, { FolderItem(dir.file("report.txt")) } };
    const QString longName = QString(296, 'r') + ".text";
    EXPECT_EQ(GetSaveFileVBK("Save Report", "Where?", longName, FolderItem(dir.path()), { { "Text", ".txt" } }),
        FolderItem(dir.file("report.txt")));
    // The two true arguments are the hidden files and package settings, which GetSaveFileVBK left
    // false in the request before.
    GetSaveMasterDialogvBK("", "", "", FolderItem(dir.file("gone")), true, true, std::nullopt);

    ASSERT_EQ(panels.requests.size(), 2);
    const Request& r = panels.requests[0];
    EXPECT_EQ(r.kind, Request::Kind::Save);
    EXPECT_TRUE(r.allowsOtherFileTypes);
    EXPECT_TRUE(r.canSelectHiddenExtension);
    EXPECT_TRUE(r.canCreateDirectories);
    EXPECT_FALSE(r.showsHiddenFiles);
    EXPECT_FALSE(r.treatsFilePackagesAsDirectories);
    EXPECT_EQ(r.nameFieldStringValue, QString(250, 'r') + ".text");
    EXPECT_EQ(r.title, QString("Save Report"));
    EXPECT_EQ(r.message, QString("Where?"));
    EXPECT_EQ(r.prompt, "Save");
    EXPECT_EQ(r.allowedFileTypes, QStringList { "txt" });
    EXPECT_EQ(r.runForm, Request::RunForm::ForDirectory);
    EXPECT_EQ(r.runDirectory, FolderItem(dir.path()));
    EXPECT_EQ(r.runFileName, longName) << "the run is given the caller's name";
    EXPECT_EQ(FolderItem::FromURLPath(r.directoryURL), FolderItem(dir.path()));

    const Request& plain = panels.requests[1];
    EXPECT_FALSE(plain.nameFieldStringValue.has_value()) << "an empty name leaves the field alone";
    EXPECT_FALSE(plain.title.has_value()) << "empty texts leave the panel's own";
    EXPECT_FALSE(plain.message.has_value());
    EXPECT_EQ(plain.allowedFileTypes, QStringList()) << "set also when empty";
    EXPECT_TRUE(plain.showsHiddenFiles);
    EXPECT_TRUE(plain.treatsFilePackagesAsDirectories);
    // Unlike the open panel, which keeps ForDirectory for a missing folder, the save panel drops
    // to Plain.
    EXPECT_EQ(plain.runForm, Request::RunForm::Plain) << "a start folder that does not exist";
    EXPECT_TRUE(plain.directoryURL.isEmpty());

    panels.answer = { 0, { FolderItem(dir.file("x")) } };
    EXPECT_TRUE(GetSaveFileVBK("t", "", "x", {}).IsNil());
}
