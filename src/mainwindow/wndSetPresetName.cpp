/*
 * Builds the preset name dialog and carries out its OK. btnOK_Action looks up PresetUID and either
 * renames the preset found or makes a new one, which is saved, recorded as current and loaded into
 * the visible main windows. PresetUID must therefore be set before OK is pressed; an empty name
 * beeps and leaves the dialog open.
 */
#include "mainwindow/wndSetPresetName.h"

#include "foundation/CorePreferences.h"
#include "graphics/ui/PlainLabel.h"
#include "job/CoreEngine.h"
#include "job/LocalPreferences.h"
#include "mainwindow/wndMain.h"
#include "platform/SystemBeep.h"
#include "ui/controls/FormFont.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/windows/DialogKeys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

wndSetPresetName::wndSetPresetName()
    : WindowVBK(WindowRegistry::MovableModal)
{
    // The dialog deletes itself once closed, taking its child controls along, so it must be made
    // with new and not be used after either button's action.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Enter a Preset Name"));
    setFixedSize(333, 88);
    SetHasCloseBoxVBK(false);
    SetHasMinimizeBoxVBK(false);
    SetHasMaximizeBoxVBK(false);

    m_txtName = new TextFieldUndo(this);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setGeometry(76, 14, 237, 22);
    m_btnOK = new QPushButton(QStringLiteral("OK"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setGeometry(233, 48, 80, 20);
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setGeometry(141, 48, 80, 20);
    m_lblName = new PlainLabel(QStringLiteral("Name:"), this);
    m_lblName->setObjectName(QStringLiteral("lblName"));
    m_lblName->setGeometry(20, 16, 44, 20);
    m_lblName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FitLabelToText(m_lblName);
    setTabOrder(m_txtName, m_btnOK);
    setTabOrder(m_btnOK, m_btnCancel);

    connect(m_btnOK, &QPushButton::clicked, this, &wndSetPresetName::btnOK_Action);
    connect(m_btnCancel, &QPushButton::clicked, this, &wndSetPresetName::btnCancel_Action);
}

void wndSetPresetName::btnOK_Action()
{
    const QString name = m_txtName->text(); // as typed: blanks count
    if (name.isEmpty()) {
        SystemBeep::Beep();
        return;
    }
    if (TWSettingsRef preset = CoreEngine::GetPresetRefForUID(PresetUID)) {
        preset->Name = name;
    } else {
        auto created = std::make_shared<TWSettings>();
        created->Name = name;
        // The order matters: when LoadCurrentPreset runs, the new preset is already in the list
        // and its UID already recorded as the current one.
        created->UniqueID = CoreEngine::GenerateNewPresetUID();
        LocalPreferences::MainPresets.append(created);
        LocalPreferences::Save_Presets();
        CorePreferences::SetPrefsValue(QStringLiteral("CurrentPresetUID"), created->UniqueID);
        for (wndMain* window : wndMain::VisibleMainWindows())
            window->LoadCurrentPreset();
    }
    close();
}

void wndSetPresetName::btnCancel_Action()
{
    close();
}

void wndSetPresetName::keyPressEvent(QKeyEvent* event)
{
    if (!DialogKeys::Press(event, m_btnOK, m_btnCancel))
        WindowVBK::keyPressEvent(event);
}

void wndSetPresetName::showEvent(QShowEvent* event)
{
    WindowVBK::showEvent(event);
    // Done on showing, not in the constructor, so that a name the caller puts into the field in
    // between is selected whole.
    m_txtName->setFocus(Qt::OtherFocusReason);
    m_txtName->selectAll();
}
