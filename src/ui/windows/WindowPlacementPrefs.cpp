/*
 * Saves a window's geometry, toolbar state and last pane as one dictionary, and reads them back
 * field by field. SetPrefsValue starts from an empty dictionary, so an earlier entry survives only
 * where it is written again or keepStored copies it over. GetPrefsWindowValue checks the type and
 * range of each value by itself, so one bad entry falls back alone and leaves the others in use.
 */
#include "ui/windows/WindowPlacementPrefs.h"

#include "foundation/CorePreferences.h"
#include "graphics/ui/InWindowDialogs.h"
#include "ui/windows/WindowToolbarVBK.h"
#include "ui/windows/WindowVBK.h"

#include <QRegularExpression>

#include <cmath>

#include <optional>

namespace WindowPlacementPrefs {

namespace {

// A whole number as the writer stores it: decimal text, or a number from an older or edited file.
std::optional<qint32> wholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        // Nine digits at most always fit in 32 bits, so toInt cannot overflow on a text that
        // matched.
        static const QRegularExpression integer(QStringLiteral("^\\s*[-+]?\\d{1,9}\\s*$"));
        const QString text = value.toString();
        if (!integer.match(text).hasMatch())
            return std::nullopt;
        return text.trimmed().toInt();
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // The same nine-digit limit as for texts: 800.0 passes as 800, while 800.5 and an infinity
        // are refused. A NaN is refused too, as it differs even from itself.
        if (number != std::trunc(number) || std::abs(number) > 999999999)
            return std::nullopt;
        return qint32(number);
    }
    default:
        return std::nullopt;
    }
}

// A geometry text that the restore can use: a position may be negative, a size must be at least 1.
QString geometryText(const Dictionary& dict, const char* key, bool isSize)
{
    const std::optional<qint32> number = wholeNumber(dict.Value(QString::fromLatin1(key)));
    if (!number || (isSize && *number < 1))
        return {};
    // Written anew from the number, so " +640 " comes back as "640".
    return QString::number(*number);
}

int intValue(const Dictionary& dict, const char* key, int fallback)
{
    return wholeNumber(dict.Value(QString::fromLatin1(key))).value_or(fallback);
}

bool boolValue(const Dictionary& dict, const char* key, bool fallback)
{
    const QVariant value = dict.Value(QString::fromLatin1(key));
    // Only a real Bool counts: a text "true" or a number 1 gives the fallback.
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

void keepStored(Dictionary& dict, const QString& key, const QStringList& names)
{
    if (!CorePreferences::HasInitialized())
        return;
    // Must read before SetPrefsValue stores its new dictionary, which takes the place of this one.
    // A name without a stored value is left out rather than written as an invalid entry.
    const Dictionary stored = CorePreferences::GetPrefsDictionaryValue(key).value_or(Dictionary());
    for (const QString& name : names)
        if (const QVariant value = stored.Value(name); value.isValid())
            dict.SetValue(name, value);
}

} // namespace

void SetPrefsValue(const WindowVBK* w, const QString& key, int lastPanel)
{
    if (!w)
        return;
    Dictionary dict;
    // While minimised, the window puts no geometry key into the new dictionary; the toolbar and
    // the last pane are still saved.
    if (!w->IsMinimizedVBK()) {
        int top = 0, left = 0, width = 0, height = 0;
        w->GetWindowRect(top, left, width, height);
        dict.SetValue(QStringLiteral("Width"), QString::number(width));
        dict.SetValue(QStringLiteral("Height"), QString::number(height));
        if (InWindowDialogs::CanPlaceWindows()) {
            dict.SetValue(QStringLiteral("Top"), QString::number(top));
            dict.SetValue(QStringLiteral("Left"), QString::number(left));
        } else {
            // The compositor places the window and tells the program nothing of where: the place saved on a
            // desktop that told it stays.
            keepStored(dict, key, { QStringLiteral("Top"), QStringLiteral("Left") });
        }
    }
    if (const WindowToolbarVBK* toolbar = w->GetToolbarVBK()) {
        dict.SetValue(QStringLiteral("ToolbarViewSize"), toolbar->ViewSize());
        dict.SetValue(QStringLiteral("ToolbarViewMode"), toolbar->ViewMode());
        dict.SetValue(QStringLiteral("ToolbarVisible"), toolbar->Visible());
    }
    // 0 is left out because the reader's fallback for a missing pane is 0 as well.
    if (lastPanel != 0)
        dict.SetValue(QStringLiteral("LastPanel"), lastPanel);
    CorePreferences::SetPrefsDictionaryValue(key, dict);
}

WindowPrefs GetPrefsWindowValue(const QString& key)
{
    Dictionary dict;
    // Before the store is initialised the dictionary stays empty, so the fallbacks below fill the
    // result and the caller needs no check of its own.
    if (CorePreferences::HasInitialized())
        dict = CorePreferences::GetPrefsDictionaryValue(key).value_or(Dictionary());
    WindowPrefs prefs;
    prefs.Top = geometryText(dict, "Top", false);
    prefs.Left = geometryText(dict, "Left", false);
    prefs.Width = geometryText(dict, "Width", true);
    prefs.Height = geometryText(dict, "Height", true);
    prefs.ToolbarViewSize = intValue(dict, "ToolbarViewSize", 1);
    prefs.ToolbarViewMode = intValue(dict, "ToolbarViewMode", 1);
    prefs.ToolbarVisible = boolValue(dict, "ToolbarVisible", true);
    prefs.LastPanel = intValue(dict, "LastPanel", 0);
    return prefs;
}

} // namespace WindowPlacementPrefs
