#pragma once

#include "job/TWSettings.h"

#include <QScopedValueRollback>

#include <functional>
#include <optional>

// The current preset as the main window's settings pages show and edit it: the store's own record, not a copy; the
// guard that keeps the pages' change events from writing back while the window fills its controls; and the size
// whose ratio the aspect lock keeps. Every write saves the preset store.
class PresetBinding
{
public:
    // Empty until the first Load, a preset ever after.
    const TWSettingsRef& xPresetRef() const { return m_preset; }
    bool AssigningValues() const { return m_assigning; }
    int AspectSourceWidth() const { return m_aspectWidth; }
    int AspectSourceHeight() const { return m_aspectHeight; }

    // Sets the guard while the returned rollback lives, then puts back what it was, so fills nest.
    [[nodiscard]] QScopedValueRollback<bool> Assigning() { return QScopedValueRollback<bool>(m_assigning, true); }

    // Takes the current preset from the store and answers it as the controls show it: each number read for its own
    // meaning, then within its range (a scale side of -1, not given, shows as -1); the preset keeps what it holds
    // until one is edited. With its aspect lock on, that size is the ratio kept from now on.
    TWSettings Load();

    // The edit rule: unless the controls are being filled, `write` sets its field and the store is saved. True when
    // it wrote.
    bool Edit(const std::function<void(TWSettings&)>& write);
    // One side of the size edited (unless the controls are being filled). With `locked`, the other side follows the
    // ratio kept (never the other field, so editing back and forth does not drift): its new value, or nullopt when
    // there is no ratio to keep or nothing was written.
    std::optional<int> EditSide(bool widthEdited, int value, bool locked);
    // The aspect lock switched (unless the controls are being filled): switching it on keeps the current size's ratio.
    void EditAspectLock(bool on);
    // A chosen size: exact pixels, and the ratio the lock keeps from now on.
    void ChooseSize(int width, int height);

private:
    TWSettingsRef m_preset;
    bool m_assigning = false;
    int m_aspectWidth = 0;
    int m_aspectHeight = 0;
};
