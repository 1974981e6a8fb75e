#pragma once

#include "ui/windows/WindowVBK.h"

#include <QString>

class QLabel;
class QPushButton;
class TextFieldUndo;

// The small modal dialog "Enter a Preset Name": OK with a name creates a preset with default settings and makes it
// current, or renames the preset named by PresetUID; Cancel changes nothing.
class wndSetPresetName : public WindowVBK
{
    Q_OBJECT
public:
    wndSetPresetName();

    // The identity of the preset to rename; empty, or one that names no preset, creates a new preset.
    QString PresetUID;

    TextFieldUndo* txtName() const { return m_txtName; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    QLabel* lblName() const { return m_lblName; }

    void btnOK_Action();
    void btnCancel_Action();

protected:
    // Return confirms and Escape cancels, as the default and cancel buttons of a dialog do.
    void keyPressEvent(QKeyEvent* event) override;
    // The name opens selected in the field, so that typing replaces it.
    void showEvent(QShowEvent* event) override;

private:
    TextFieldUndo* m_txtName = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_lblName = nullptr;
};
