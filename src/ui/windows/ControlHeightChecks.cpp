/*
 * Compares a control's size with the standard size of its kind and logs what differs, only while
 * debugging is enabled. The expected size comes from expectedSize, which goes by the control's
 * class, font and, for some kinds, present size. Labels get a second chance through wholeLines.
 * Widths are compared only while the option key is down.
 */
#include "ui/windows/ControlHeightChecks.h"

#include "foundation/GlobalMethods.h"
#include "graphics/ui/ExtensionRectControl.h"
#include "platform/SystemLog.h"
#include "ui/windows/WindowControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

namespace ControlHeightChecks {

namespace {

Seam<OptionKeyProbe>& optionKeySeam()
{
    static Seam<OptionKeyProbe> seam;
    return seam;
}

bool optionKeyDown()
{
    if (const OptionKeyProbe probe = optionKeySeam().Get())
        return probe();
    // Asks for the keyboard's state at this moment, not the state at the last input event, since a
    // window may open without any key event reaching the program.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

QString textFont(const QWidget* c)
{
    const QVariant font = c->property("TextFont");
    return font.isValid() ? font.toString() : QStringLiteral("System");
}

int textSize(const QWidget* c)
{
    // An absent property converts to 0.
    return c->property("TextSize").toInt();
}

bool isSmallSystem(const QWidget* c)
{
    return textFont(c) == QLatin1String("SmallSystem");
}

bool GetBestControlRectVBK(const QWidget* c, int& width, int& height)
{
    (void)c, (void)width, (void)height;
    return false;
}

// The standard size of the control's kind: the first row of the table whose kind and condition hold.
QSize expectedSize(const QWidget* c)
{
    const int h = c->height();
    const int w = c->width();
    // Tool buttons count as bevel buttons, which keeps them out of the push button rule below.
    const bool bevel = WindowControls::IsKind(c, "BevelButton") || qobject_cast<const QToolButton*>(c);
    if (!bevel && qobject_cast<const QPushButton*>(c) && isSmallSystem(c))
        return { w, 19 };
    if (bevel && isSmallSystem(c) && !static_cast<const QAbstractButton*>(c)->text().isEmpty())
        return { w, 20 };
    const auto* combo = qobject_cast<const QComboBox*>(c);
    // An editable box 20 high skips this rule and meets the general combo rule below, where 20 is
    // right for the System font and 19 for SmallSystem. One 22 high is told to be 19.
    if (combo && combo->isEditable() && h != 20)
        return { w, 19 };
    if (qobject_cast<const QSlider*>(c))
        return { w, 23 };
    if (const auto* label = qobject_cast<const QLabel*>(c))
        return { w, ExtensionRectControl::GetBestHeightVBK(label) };
    if (qobject_cast<const QCheckBox*>(c))
        return { w, 20 };
    if (combo)
        return { w, isSmallSystem(c) ? 19 : 20 };
    if (qobject_cast<const QRadioButton*>(c))
        return { w, 20 };
    // The one kind with a fixed width, and so the only one whose width can be reported; the other
    // rules hand back the control's own width.
    if (WindowControls::IsKind(c, "HelpButtonVBK") && (h != 24 || w != 25))
        return { 25, 24 };
    // A kind without a rule is expected to be as it is, so it is never logged.
    return { w, h };
}

// A label as high as a whole number of lines of its system font passes whatever its text needs.
bool wholeLines(const QLabel* label)
{
    const int h = label->height();
    // A text size of its own rules out the line heights below, which hold for the default size
    // only.
    if (textSize(label) != 0)
        return false;
    const QString font = textFont(label);
    // A System label 34 high is two lines of 17 and passes; 35 does not. For SmallSystem 28 passes
    // as two lines of 14.
    return (font == QLatin1String("System") && h % 17 == 0) || (font == QLatin1String("SmallSystem") && h % 14 == 0);
}

} // namespace

void DebugCheckControlHeightsMacVBK(QObject* control)
{
    if (!GlobalMethods::DebuggingEnabledVBK())
        return;
    auto* c = qobject_cast<QWidget*>(control);
    if (!c || WindowControls::IsKind(c, "CanvasVBK") || WindowControls::IsKind(c, "ImageWell"))
        return;
    int width = c->width();
    int height = c->height();
    if (!GetBestControlRectVBK(c, width, height)) {
        const QSize expected = expectedSize(c);
        width = expected.width();
        height = expected.height();
    }
    const auto* label = qobject_cast<const QLabel*>(c);
    const QString note = label ? QStringLiteral("; Contents: ") + label->text() : QString();
    const QString path = ExtensionRectControl::PathToControlVBK(c);
    // Whole lines excuse a label's height only; its text is added to the message to help find it.
    if (c->height() != height && !(label && wholeLines(label)))
        SystemLog::Log(QStringLiteral("Invalid Control Height (is: %1; should be: %2) on %3%4")
                           .arg(c->height())
                           .arg(height)
                           .arg(path, note));
    if (optionKeyDown() && c->width() != width)
        SystemLog::Log(QStringLiteral("Invalid Control Width (is: %1; should be: %2) on %3%4")
                           .arg(c->width())
                           .arg(width)
                           .arg(path, note));
}

ScopedOptionKeyProbe::ScopedOptionKeyProbe(OptionKeyProbe probe)
    : Scoped(optionKeySeam(), std::move(probe))
{
}

} // namespace ControlHeightChecks
