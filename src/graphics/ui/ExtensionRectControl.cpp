/*
 * Answers questions about widgets from what Qt already knows of them: the meta-object chain for
 * class names, a text layout for a label's height, the parent chain for a path and the top-level
 * window for the pixel ratio. Nothing here changes a widget.
 */
#include "graphics/ui/ExtensionRectControl.h"

#include "platform/Exceptions.h"
#include "platform/TextCompare.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMetaObject>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

namespace ExtensionRectControl {
namespace {

template <typename T> const T& checkedControl(const T* control)
{
    if (!control)
        throw NilObjectException(QStringLiteral("The control is nil"));
    return *control;
}

} // namespace

bool ControlClassMatchesVBK(const QObject* control, const QString& className)
{
    // Starts at the control's own class and ends after QObject, which has no superclass.
    for (const QMetaObject* type = checkedControl(control).metaObject(); type; type = type->superClass())
        if (TextCompare::EqualsText(QString::fromLatin1(type->className()), className))
            return true;
    return false;
}

int GetBestHeightVBK(const QLabel* label)
{
    const QLabel& l = checkedControl(label);
    const QFontMetricsF metrics(l.font());
    QTextLayout layout(l.text(), l.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(l.width());
        ++lines;
    }
    layout.endLayout();
    // At least one line, so that the count of gaps below is never negative.
    lines = std::max(lines, 1);
    // Leading goes between lines only: 3 lines of height 14.5 with leading 1 make 43.5 + 2 = 45.5,
    // rounded up to 46.
    return int(std::ceil(lines * metrics.height() + (lines - 1) * metrics.leading()));
}

QString PathToControlVBK(const QWidget* control)
{
    QStringList names;
    for (const QWidget* current = &checkedControl(control); current;) {
        names.prepend(current->objectName());
        const QWidget* parent = current->isWindow() ? nullptr : current->parentWidget();
        // Stops below the window, which is named by class: "MainWindow.panel.button". A window
        // passed itself gives its class, then its own object name.
        if (!parent || parent->isWindow()) {
            names.prepend(QString::fromLatin1(current->window()->metaObject()->className()));
            break;
        }
        current = parent;
    }
    return names.join(QLatin1Char('.'));
}

float BackingScaleFactorVBK(const QWidget* window)
{
    if (!window)
        return 1.0f;
    const qreal ratio = window->window()->devicePixelRatioF();
    return ratio > 0 ? float(ratio) : 1.0f;
}

} // namespace ExtensionRectControl
