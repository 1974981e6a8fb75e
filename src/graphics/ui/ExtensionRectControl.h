#pragma once

#include <QString>

class QLabel;
class QObject;
class QWidget;

// Questions about controls and windows. A nil control raises NilObjectException, except in
// BackingScaleFactorVBK, which never raises.
namespace ExtensionRectControl {

// True when the control's class, or one of its base classes, has that name (the system's text comparison).
bool ControlClassMatchesVBK(const QObject* control, const QString& className);
// The height the label's text needs when wrapped at the label's width in its font, leading included.
int GetBestHeightVBK(const QLabel* label);
// The window's class name, the names of the control's parents and the control's own name, joined with ".".
QString PathToControlVBK(const QWidget* control);
// The window's device pixel ratio: 2 on high-resolution screens, 1 on standard ones and for a nil window.
float BackingScaleFactorVBK(const QWidget* window);

} // namespace ExtensionRectControl
