#pragma once

#include "platform/Seam.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The colour picker: answers the chosen colour, or nothing when the user cancelled. Tests put in an answer of
// their own so no picker ever blocks. Main thread.
namespace ColorChooser {

using Runner = std::function<std::optional<QColor>(const QColor& initial, const QString& title, QWidget* parent)>;

std::optional<QColor> Choose(const QColor& initial, const QString& title, QWidget* parent = nullptr);
// Puts a runner in for the life of this object; an empty one is the toolkit's colour dialog.
class ScopedRunner : Seam<Runner>::Scoped
{
public:
    explicit ScopedRunner(Runner runner);
};

} // namespace ColorChooser
