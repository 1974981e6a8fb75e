#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The colour picker: answers the chosen colour, or nothing when the user cancelled. Tests install an answer of
// their own so no picker ever blocks. Main thread.
namespace ColorChooser {

using Runner = std::function<std::optional<QColor>(const QColor& initial, const QString& title, QWidget* parent)>;

std::optional<QColor> Choose(const QColor& initial, const QString& title, QWidget* parent = nullptr);
// Replaces the runner; returns the previous one. An empty function restores the toolkit's colour dialog.
Runner SetRunner(Runner runner);

} // namespace ColorChooser
