#include "online/OnlineFixture.h"

#include "files/FileIcons.h"
#include "files/FilePanel.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/PictureVBK.h"
#include "job/CoreEngine.h"
#include "job/LocalPreferences.h"
#include "mainwindow/wndMain.h"
#include "online/wndUpdateAvailable.h"
#include "online/wndWebNotice.h"
#include "platform/Presenter.h"
#include "shell/menuMain.h"
#include "shell/menuMainItems.h"
#include "shell/ProgramSeams.h"
#include "shell/ShellHooks.h"
#include "support/gui/GuiSeams.h"
#include "support/gui/GuiTestKit.h"
#include "support/gui/ToolkitWindows.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/windows/ColorChooser.h"
#include "ui/windows/MenuPopup.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// The visible top-level windows with this title.
QList<QWidget*> shownTitled(const QString& title)
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == title)
            windows << widget;
    return windows;
}

void closeAllWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
    QApplication::processEvents();
}

// The program as main() wires it over a clean shell: preferences and the preset store loaded, the maker's site on a
// local server, and every seam holding the program's own part. Modal windows are recorded by title and closed.
class ProgramSeamsTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        // Loaded again, as main() loads it, with the preset store.
        CorePreferences::ResetForTests();
        LocalPreferences::InstallPreferenceHooks();
        CorePreferences::Load();
        m_program.emplace();
        m_modal.emplace([this](QWidget* window, ModalSession::Kind) {
            ModalTitles << window->windowTitle();
            window->close();
        });
    }

    void TearDown() override
    {
        m_modal.reset();
        closeAllWindows();
        m_program.reset();
        OnlineFixture::TearDown();
    }

    QStringList ModalTitles;

private:
    // The program's wiring hides and takes out menu items: it acts on menus of this test's own.
    ScopedMenus m_menus;
    std::optional<ProgramSeams> m_program;
    std::optional<GuiTestKit::ModalSessions> m_modal;
};

} // namespace

TEST_F(ProgramSeamsTest, TheShellsEntryPointsOpenTheProgramsWindows)
{
    struct Case
    {
        const char* entry;
        std::function<void()> open;
        QString title;
        bool modal;
    };
    const Case cases[] = {
        { "Preferences...", [] { Shell::Hooks().ShowPreferencesWindow(true); }, QStringLiteral("General"), false },
        { "Report a Bug...", [] { Shell::Hooks().ShowInteractiveBugReporter(false, 0, {}); },
            QStringLiteral("Report a Bug"), false },
        { "a new main window", [] { Shell::Hooks().NewMainWindow()->show(); }, QStringLiteral("Tarnwick"), false },
        { "first start", [] { Shell::Hooks().RunInitialSetup(); }, QStringLiteral("Tarnwick 2 Setup"), true },
        { "an error nothing caught",
            [] { Shell::Hooks().HandleCrash(std::make_exception_ptr(std::runtime_error("unexpected"))); },
            QStringLiteral("Tarnwick 2 Crash Report"), true },
    };
    for (const Case& c : cases) {
        ModalTitles.clear();
        c.open();
        // A modal window closed at once may ask a question of its own after it.
        if (c.modal)
            EXPECT_EQ(ModalTitles.value(0), c.title) << c.entry;
        else
            EXPECT_TRUE(GuiTestKit::WaitFor([&] { return shownTitled(c.title).size() == 1; })) << c.entry;
        closeAllWindows();
    }
}

// What the shell hands to a main window (a second launch's files, a file dropped on the program) is listed there.
TEST_F(ProgramSeamsTest, AFileHandedToAMainWindowIsListed)
{
    const TestSupport::TempDir folder;
    const QString photo = folder.file(QStringLiteral("harbour.png"));
    QImage(8, 8, QImage::Format_RGB32).save(photo);

    QWidget* window = Shell::Hooks().NewMainWindow();
    auto* main = qobject_cast<wndMain*>(window);
    ASSERT_NE(main, nullptr);
    window->show();
    QWidget other;
    EXPECT_TRUE(Shell::Hooks().IsMainWindow(window));
    EXPECT_FALSE(Shell::Hooks().IsMainWindow(&other));

    Shell::Hooks().AddNewItem(window, FolderItem(photo));
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return main->lstFiles()->ListCount() == 1; }));
    EXPECT_EQ(main->lstFiles()->Cell(0, 0), QStringLiteral("harbour.png"));
}

TEST_F(ProgramSeamsTest, UpdatesAndNoticesOpenTheirWindowsOnce)
{
    Shell::Hooks().CreateWebNoticeChecker();
    Server.Reply(noticeReply(41));
    for (int query = 0; query < 2; ++query) {
        const int before = Server.Connections();
        Shell::Hooks().CheckForWebNotices();
        ASSERT_TRUE(GuiTestKit::WaitFor(
            [&] { return Server.Connections() > before && !OnlineServices::xWebNoticeChecker->IsConnected(); }));
        QApplication::processEvents();
        // The second reply names the notice still on screen: it is not opened twice.
        EXPECT_EQ(shownTitled(QStringLiteral("News")).size(), 1) << "query " << query;
    }
    EXPECT_NE(wndWebNotice::FindOpen(41), nullptr);

    Shell::Hooks().ConfigureSU();
    Server.Reply(versionReply(QStringLiteral("99.0.0")));
    Shell::Hooks().ShowCheckForUpdates(true);
    EXPECT_TRUE(GuiTestKit::WaitFor([] { return shownTitled(QStringLiteral("Software Update")).size() == 1; }));
}

// The menu bar's parts: the Presets menu built from the store, the online Help items hidden.
TEST_F(ProgramSeamsTest, TheMenusAreBuiltFromTheProgram)
{
    QMenu presets;
    Shell::Hooks().CreatePresetsMenu(&presets);
    QStringList texts;
    for (const QAction* action : presets.actions())
        texts << action->text();
    EXPECT_TRUE(texts.contains(CoreEngine::GetCurrentPreset()->Name)) << texts.join(u'|').toStdString();

    menuMain::Instance();
    Shell::Hooks().HideOnlineHelpItems();
    EXPECT_FALSE(HelpHelp()->isVisible());
}

// Where nobody can see a message box (this screenless platform), its text goes to the log and OK answers it.
TEST_F(ProgramSeamsTest, AMessageWithNoScreenGoesToTheLog)
{
    EXPECT_EQ(Presenter::Show({ QStringLiteral("The address could not be opened."), QStringLiteral("Copy it."),
                  { QStringLiteral("OK") }, Presenter::Icon::Caution }),
        0);
    EXPECT_TRUE(Log.contains(QStringLiteral("The address could not be opened. Copy it.")))
        << Log.join(u'\n').toStdString();
}

// The icon shown for a file, at the size asked and at twice it, is the desktop theme's icon for the file's own type:
// not another type's, nor one picture for every file.
TEST_F(ProgramSeamsTest, AFileShowsItsTypesIcon)
{
    const QString themes = QStringLiteral("/usr/share/icons");
    ASSERT_TRUE(QFile::exists(themes + QStringLiteral("/Adwaita/index.theme")))
        << "no icon theme: scripts/install-deps.sh installs it";
    struct Theme
    {
        QStringList paths = QIcon::themeSearchPaths();
        QString name = QIcon::themeName();
        ~Theme()
        {
            QIcon::setThemeName(name);
            QIcon::setThemeSearchPaths(paths);
        }
    } const restored;
    QIcon::setThemeSearchPaths({ themes });
    QIcon::setThemeName(QStringLiteral("Adwaita"));

    const TestSupport::TempDir folder;
    const QString photo = folder.file(QStringLiteral("icon.png"));
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(photo));
    const QString notes = folder.file(QStringLiteral("notes.txt"));
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("text");
    text.close();
    const auto iconOf = [](const QString& path, int size) {
        return FolderItemExtension::IconVBK(FolderItem(path), size, false, 0)->ToARGB();
    };

    const FolderItem file(photo);
    const PictureVBKRef icon = ExtensionGraphics::IconRetinaVBK(&file, 32, nullptr, false, 0);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->Pic && icon->Pic2x);
    EXPECT_EQ(icon->Pic->ToARGB(), iconOf(photo, 32));
    EXPECT_EQ(icon->Pic2x->ToARGB(), iconOf(photo, 64));
    EXPECT_NE(icon->Pic->ToARGB(), iconOf(notes, 32)) << "a text file's icon";
    EXPECT_NE(icon->Pic->ToARGB(), iconOf(folder.path(), 32)) << "a folder's icon";
}

// The panels, menus and colour picker the program pops up are the toolkit's own, shown and answered by the person
// at them, not dismissed before anyone sees them.
TEST_F(ProgramSeamsTest, TheToolkitsOwnDialogsAreShownAndAnswered)
{
    const TestSupport::TempDir folder;
    QStringList shown;
    const GuiTestKit::ToolkitWindows answers([&](QWidget* front) {
        // Keys go to a dialog once it is the active window, as a person's do (a pop-up menu has the keyboard as soon as
        // it is up).
        if (front != QApplication::activePopupWidget() && QApplication::activeWindow() != front)
            return false;
        if (auto* dialog = qobject_cast<QFileDialog*>(front)) {
            shown << dialog->windowTitle();
            // The folder's path typed into the name field, in quotes (the dialog's own way of naming files: a name in
            // quotes is offered no completion, whose list would take the click), then Choose.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QPushButton* choose = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            EXPECT_TRUE(name && choose && choose->isVisible()) << "the folder dialog has no name field or no Choose";
            if (!name || !choose)
                return true; // the guard closes it
            if (!name->hasFocus())
                GuiTestKit::Click(name, name->rect().center());
            EXPECT_TRUE(name->hasFocus()) << "a click into the name field does not give it the focus";
            GuiTestKit::Type(name, QLatin1Char('"') + folder.path() + QLatin1Char('"'));
            GuiTestKit::Click(choose, choose->rect().center());
        } else if (auto* picker = qobject_cast<QColorDialog*>(front)) {
            shown << picker->windowTitle();
            // The colour typed into its HTML field, the one that shows the colour as "#rrggbb", then OK.
            QLineEdit* html = nullptr;
            for (QLineEdit* field : picker->findChildren<QLineEdit*>())
                if (field->isVisible() && field->text().startsWith(QLatin1Char('#')))
                    html = field;
            auto* buttons = picker->findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
            EXPECT_TRUE(html && ok) << "the colour picker has no HTML field or no OK";
            if (!html || !ok)
                return true;
            GuiTestKit::Click(html, html->rect().center());
            GuiTestKit::Key(html, Qt::Key_A, Qt::ControlModifier);
            GuiTestKit::Type(html, QStringLiteral("#ff0000"));
            GuiTestKit::Click(ok, ok->rect().center());
        } else if (auto* menu = qobject_cast<QMenu*>(front)) {
            shown << menu->title();
            // Down to the second item, and Return.
            GuiTestKit::Key(menu, Qt::Key_Down);
            GuiTestKit::Key(menu, Qt::Key_Down);
            GuiTestKit::Key(menu, Qt::Key_Return);
        }
        return true;
    });

    FilePanel::Request request;
    request.kind = FilePanel::Request::Kind::Open;
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    request.title = QStringLiteral("Choose a Folder");
    // Opened on the folder above: the folder chosen is the one typed, not the one shown.
    request.directoryURL = QUrl::fromLocalFile(QFileInfo(folder.path()).path()).toString();
    const FilePanel::Result result = FilePanel::Run(request);
    ASSERT_EQ(result.code, 1);
    ASSERT_EQ(result.files.size(), 1);
    EXPECT_EQ(result.files.first().NativePath(), folder.path());

    EXPECT_EQ(ColorChooser::Choose(Qt::blue, QStringLiteral("Background Color")), QColor(Qt::red));

    QMenu menu(QStringLiteral("Units"));
    menu.addAction(QStringLiteral("Pixels"));
    QAction* percent = menu.addAction(QStringLiteral("Percent"));
    EXPECT_EQ(MenuPopup::Exec(&menu, QPoint(40, 40)), percent);

    EXPECT_EQ(shown,
        (QStringList {
            QStringLiteral("Choose a Folder"), QStringLiteral("Background Color"), QStringLiteral("Units") }));
}
