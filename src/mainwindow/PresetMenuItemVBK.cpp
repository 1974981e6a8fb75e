/*
 * Builds the preset submenus and carries out the commands chosen in them. CreateMenu gives each
 * command a tag; triggering the entry runs Action, which splits the tag, finds the preset and then
 * changes the preset, the store or the current-preset preference, or opens the name dialog.
 * Commands that change which settings are current have the main window load them again. An empty
 * preference stands for the default preset, both when the menu is built and when a command writes
 * it.
 */
#include "mainwindow/PresetMenuItemVBK.h"

#include "foundation/CorePreferences.h"
#include "graphics/ui/ExtensionMenu.h"
#include "job/CoreEngine.h"
#include "job/LocalPreferences.h"
#include "mainwindow/wndMain.h"
#include "mainwindow/wndSetPresetName.h"
#include "platform/SystemBeep.h"
#include "ui/controls/TextFieldUndo.h"

#include <QCollator>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kCurrentPresetUID = QStringLiteral("CurrentPresetUID");

// Command names and identities are compared without regard to case, so "load:default" does the
// same as "Load:Default".
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

PresetMenuItemVBK* command(QMenu* parent, const QString& text, const QString& tag)
{
    // A child of its menu, so the commands inside a submenu are freed with that submenu.
    auto* item = new PresetMenuItemVBK(parent);
    ExtensionMenu::AppendWithTypeVBK(parent, item, text, tag, true, nullptr, false, QString(), false, -1);
    return item;
}

// A submenu entry with the empty tag, checked when it stands for the current preset. Only that one can be checked:
// the toolkit draws an empty box beside every other checkable entry.
QMenu* presetEntry(QMenu* presetsMenu, const QString& text, bool current)
{
    auto* submenu = new QMenu(text, presetsMenu);
    // The entry belongs to its own submenu and not to presetsMenu: deleting the submenu deletes
    // the entry too.
    auto* entry = new PresetMenuItemVBK(submenu);
    entry->setText(text);
    entry->setData(QString());
    entry->setCheckable(current);
    entry->setChecked(current);
    entry->setMenu(submenu);
    presetsMenu->addAction(entry);
    return submenu;
}

// The window is null when no main window is visible; the command has then done its work and there
// is nothing to refresh.
void reload(wndMain* window)
{
    if (window)
        window->LoadCurrentPreset();
}

void openNameDialog(const QString& uid, const QString& name, const QString& okCaption)
{
    auto* dialog = new wndSetPresetName;
    dialog->PresetUID = uid;
    dialog->txtName()->setText(name);
    dialog->btnOK()->setText(okCaption);
    dialog->Show(true);
}

} // namespace

PresetMenuItemVBK::PresetMenuItemVBK(QObject* parent)
    : QAction(parent)
{
    setProperty(ExtensionMenu::kAutoEnableProperty, false);
    setEnabled(true);
    // What Action returns is dropped here; only a direct caller learns of a refusal.
    connect(this, &QAction::triggered, this, [this] { Action(); });
}

void PresetMenuItemVBK::CreateMenu(QMenu* presetsMenu)
{
    // The old entries may still be delivering the choice that led here, so they go once control returns.
    const QList<QAction*> old = presetsMenu->actions();
    for (auto it = old.crbegin(); it != old.crend(); ++it) {
        presetsMenu->removeAction(*it);
        if (QMenu* submenu = (*it)->menu())
            submenu->deleteLater();
        // Only entries owned by the top menu itself, such as "Create New Preset...", are deleted
        // one by one; a preset's entry goes with its submenu.
        if ((*it)->parent() == presetsMenu)
            (*it)->deleteLater();
    }

    // Sorting works on a copy of the list, so the store keeps its own order. Presets with equal
    // names stay in store order.
    QList<TWSettingsRef> presets = LocalPreferences::MainPresets;
    QCollator collator;
    std::stable_sort(presets.begin(), presets.end(),
        [&](const TWSettingsRef& a, const TWSettingsRef& b) { return collator.compare(a->Name, b->Name) < 0; });

    command(presetsMenu, QStringLiteral("Create New Preset..."), QStringLiteral("MENU_CREATE_NEW_PRESET"));
    ExtensionMenu::AddSeparatorVBK(presetsMenu);
    const QString current = CorePreferences::GetPrefsStrValue(kCurrentPresetUID);
    QMenu* defaults = presetEntry(presetsMenu, QStringLiteral("Default Preset"), current.isEmpty());
    command(defaults, QStringLiteral("Load"), QStringLiteral("Load:Default"));
    command(defaults, QStringLiteral("Duplicate"), QStringLiteral("Duplicate:Default"));
    if (presets.isEmpty())
        return;
    ExtensionMenu::AddSeparatorVBK(presetsMenu);
    for (const TWSettingsRef& preset : std::as_const(presets)) {
        // When the preference names a preset that is not in the list, no entry is checked, not
        // even the default one.
        QMenu* entry = presetEntry(presetsMenu, preset->Name, same(current, preset->UniqueID));
        const QString uid = preset->UniqueID;
        command(entry, QStringLiteral("Load"), QStringLiteral("Load:") + uid);
        command(entry, QStringLiteral("Duplicate"), QStringLiteral("Duplicate:") + uid);
        command(entry, QStringLiteral("Rename"), QStringLiteral("Rename:") + uid);
        ExtensionMenu::AddSeparatorVBK(entry);
        command(entry, QStringLiteral("Reset"), QStringLiteral("Reset:") + uid);
        command(entry, QStringLiteral("Delete"), QStringLiteral("Delete:") + uid);
    }
}

bool PresetMenuItemVBK::Action()
{
    const QString tag = data().toString();
    // Refused without a beep: an entry that merely opens a submenu has an empty tag, and
    // triggering it is no mistake.
    if (tag.isEmpty())
        return true;
    if (same(tag, QStringLiteral("MENU_CREATE_NEW_PRESET"))) {
        openNameDialog(QString(), QStringLiteral("new preset"), QStringLiteral("Create"));
        return false;
    }
    if (!tag.contains(u':')) {
        SystemBeep::Beep();
        return true;
    }
    // "Rename:A1" gives "Rename" and "A1". An identity must not contain a colon, since
    // "Rename:A1:B" would also give just "A1".
    const QString action = tag.section(u':', 0, 0);
    const QString uid = tag.section(u':', 1, 1);
    TWSettingsRef preset = CoreEngine::GetPresetRefForUID(uid);
    if (!preset || same(uid, QStringLiteral("Default")))
        preset = LocalPreferences::DefaultPreset;
    if (!preset) {
        SystemBeep::Beep();
        return true;
    }
    const QList<wndMain*> visible = wndMain::VisibleMainWindows();
    // With several main windows visible, the last of the list is the one refreshed.
    wndMain* window = visible.isEmpty() ? nullptr : visible.last();

    if (same(action, QStringLiteral("Load"))) {
        CorePreferences::SetPrefsValue(kCurrentPresetUID, same(uid, QStringLiteral("Default")) ? QString() : uid);
        reload(window);
    } else if (same(action, QStringLiteral("Reset"))) {
        preset->LoadDictionary({}, true);
        reload(window);
    } else if (same(action, QStringLiteral("Rename"))) {
        openNameDialog(uid, preset->Name, QStringLiteral("Rename"));
    } else if (same(action, QStringLiteral("Duplicate"))) {
        // A new object built from the exported values makes the copy a record of its own. It gets
        // a fresh identity before it joins the list, and the store is saved before the preference
        // names it.
        auto copy = std::make_shared<TWSettings>(preset->ExportAsDictionary());
        copy->UniqueID = CoreEngine::GenerateNewPresetUID();
        // Names need not be unique: duplicating "Web" twice gives two presets called "Web copy",
        // told apart by their identities.
        copy->Name += QStringLiteral(" copy");
        LocalPreferences::MainPresets.append(copy);
        LocalPreferences::Save_Presets();
        CorePreferences::SetPrefsValue(kCurrentPresetUID, copy->UniqueID);
        reload(window);
    } else if (same(action, QStringLiteral("Delete"))) {
        if (uid.isEmpty())
            return true;
        // When the current preset is deleted, the default one becomes current and is loaded first,
        // so neither the preference nor the window still refers to the record being removed.
        if (same(CorePreferences::GetPrefsStrValue(kCurrentPresetUID), uid)) {
            CorePreferences::SetPrefsValue(kCurrentPresetUID, QString());
            reload(window);
        }
        CoreEngine::DeletePresetForUID(uid);
    } else {
        SystemBeep::Beep();
        return true;
    }
    return false;
}
