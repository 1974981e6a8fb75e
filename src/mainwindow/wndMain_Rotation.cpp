#include "mainwindow/wndMainPresetBinding.h"

#include "job/LocalPreferences.h"
#include "mainwindow/FieldNumber.h"
#include "platform/Convert.h"
#include "ui/controls/DialControl.h"
#include "ui/controls/TextFieldUndo.h"

#include <QCheckBox>

#include <cmath>

// Enabling follows the box also while the controls are filled, so a loaded preset leaves them right.
void wndMainPresetBinding::chkChangeAngle_Action()
{
    const bool on = chkChangeAngle()->isChecked();
    txtNewAngle()->setEnabled(on);
    cvsNewAngle()->setEnabled(on);
    EditPreset([on](TWSettings& p) { p.OrientationRotationAngleEnabled = on; });
}

void wndMainPresetBinding::txtNewAngle_TextChange()
{
    if (assigning_values || !xPresetRef)
        return;
    {
        const QScopedValueRollback<bool> guard(assigning_values, true);
        qint32 angle = FieldNumber(txtNewAngle());
        if (angle >= 360) {
            txtNewAngle()->setText(QStringLiteral("0"));
            angle = 0;
        }
        cvsNewAngle()->Angle(angle);
        xPresetRef->OrientationRotationAngle = angle;
        LocalPreferences::Save_Presets();
    }
    RecreatePreview(false);
}

// Up and down step the angle by one degree, wrapping between 359 and 0.
bool wndMainPresetBinding::txtNewAngle_KeyDown(const QString& key)
{
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code != 30 && code != 31)
        return false;
    int angle = FieldNumber(txtNewAngle()) + (code == 30 ? 1 : -1);
    if (angle >= 360)
        angle = 0;
    else if (angle < 0)
        angle = 359;
    txtNewAngle()->setText(QString::number(angle));
    return true;
}

void wndMainPresetBinding::cvsNewAngle_Change()
{
    if (assigning_values)
        return;
    txtNewAngle()->setText(QString::number(Convert::DoubleToInt32(std::round(cvsNewAngle()->Angle()))));
}
