#include "mainwindow/wndMain.h"

#include "mainwindow/FieldNumber.h"
#include "platform/Convert.h"
#include "ui/controls/DialControl.h"
#include "ui/controls/TextFieldUndo.h"

#include <QCheckBox>

#include <cmath>

// Enabling follows the box also while the controls are filled, so a loaded preset leaves them right.
void wndMain::chkChangeAngle_Action()
{
    const bool on = chkChangeAngle()->isChecked();
    txtNewAngle()->setEnabled(on);
    cvsNewAngle()->setEnabled(on);
    EditPreset([on](TWSettings& p) { p.OrientationRotationAngleEnabled = on; });
}

// The field and the dial are brought in step under the guard, then the angle is written.
void wndMain::txtNewAngle_TextChange()
{
    if (m_binding.AssigningValues() || !m_binding.xPresetRef())
        return;
    qint32 angle = FieldNumber(txtNewAngle());
    {
        const auto guard = m_binding.Assigning();
        if (angle >= 360) {
            txtNewAngle()->setText(QStringLiteral("0"));
            angle = 0;
        }
        cvsNewAngle()->Angle(angle);
    }
    EditPreset([angle](TWSettings& p) { p.OrientationRotationAngle = angle; });
}

// Up and down step the angle by one degree, wrapping between 359 and 0.
bool wndMain::txtNewAngle_KeyDown(const QString& key)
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

void wndMain::cvsNewAngle_Change()
{
    if (m_binding.AssigningValues())
        return;
    txtNewAngle()->setText(QString::number(Convert::DoubleToInt32(std::round(cvsNewAngle()->Angle()))));
}
