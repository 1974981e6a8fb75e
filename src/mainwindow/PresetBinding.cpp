/*
 * Keeps the size ratio of the aspect lock apart from the preset's own two size fields, and only
 * Load, EditAspectLock and ChooseSize replace it. EditSide reads it, so the rounding of one edit
 * never feeds into the next.
 */
#include "mainwindow/PresetBinding.h"

#include "job/CoreEngine.h"
#include "job/LocalPreferences.h"
#include "job/SettingsRanges.h"
#include "mainwindow/SizePresets.h"

TWSettings PresetBinding::Load()
{
    m_preset = CoreEngine::GetCurrentPreset();
    TWSettings shown = SettingsRanges::Bounded(*m_preset);
    if (shown.AspectLock) {
        m_aspectWidth = shown.ScaleNewWidth;
        m_aspectHeight = shown.ScaleNewHeight;
    }
    return shown;
}

bool PresetBinding::Edit(const std::function<void(TWSettings&)>& write)
{
    if (m_assigning || !m_preset)
        return false;
    write(*m_preset);
    LocalPreferences::Save_Presets();
    return true;
}

std::optional<int> PresetBinding::EditSide(bool widthEdited, int value, bool locked)
{
    if (m_assigning || !m_preset)
        return std::nullopt;
    TWSettings& p = *m_preset;
    (widthEdited ? p.ScaleNewWidth : p.ScaleNewHeight) = value;
    std::optional<int> other;
    if (locked) {
        // With a kept size of 1600 by 1200, a width of 800 gives 1200 / 1600 * 800 = 600; a height
        // of 600 takes the ratio the other way round and gives 800.
        other = widthEdited ? SizePresets::MatchingSize(value, m_aspectHeight, m_aspectWidth)
                            : SizePresets::MatchingSize(value, m_aspectWidth, m_aspectHeight);
        if (other)
            (widthEdited ? p.ScaleNewHeight : p.ScaleNewWidth) = *other;
    }
    LocalPreferences::Save_Presets();
    return other;
}

void PresetBinding::EditAspectLock(bool on)
{
    if (m_assigning || !m_preset)
        return;
    // Taken only while the lock is still off: switching on twice keeps the first ratio.
    if (!m_preset->AspectLock) {
        m_aspectWidth = m_preset->ScaleNewWidth;
        m_aspectHeight = m_preset->ScaleNewHeight;
    }
    m_preset->AspectLock = on;
    LocalPreferences::Save_Presets();
}

void PresetBinding::ChooseSize(int width, int height)
{
    // The guard is not consulted here, so a chosen size is written even during a fill.
    if (!m_preset)
        return;
    m_preset->ScaleMode = 2;
    m_preset->ScaleNewWidth = width;
    m_preset->ScaleNewHeight = height;
    m_aspectWidth = width;
    m_aspectHeight = height;
    LocalPreferences::Save_Presets();
}
