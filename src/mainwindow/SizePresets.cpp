/*
 * Supplies the fixed size choices and the arithmetic for sizes. Each choice has a caption and a
 * tag such as "728x90", which ParseTag turns back into numbers; MatchingSize works out the side
 * that keeps a ratio.
 */
#include "mainwindow/SizePresets.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace SizePresets {

namespace {

Entry plain(const char* size)
{
    return { QLatin1String(size), QLatin1String(size) };
}

// "Leaderboard" with "728x90" reads "Leaderboard (728x90)"; the bare size is kept beside it
// because ParseTag would reject the caption.
Entry named(const char* name, const char* size)
{
    return { QStringLiteral("%1 (%2)").arg(QLatin1String(name), QLatin1String(size)), QLatin1String(size) };
}

} // namespace

const QList<Group>& Groups()
{
    // Built on the first call and shared by later ones, so callers can hold on to the reference.
    static const QList<Group> groups {
        { QStringLiteral("Full Screen (4:3)"),
            { plain("320x240"), plain("640x480"), plain("800x600"), plain("1024x768"), plain("1280x960"),
                plain("1400x1050"), plain("1600x1200") } },
        { QStringLiteral("Widescreen (16:10)"),
            { plain("1280x800"), plain("1440x900"), plain("1680x1050"), plain("1920x1200") } },
        { QStringLiteral("Web Banners/Buttons"),
            { named("Leaderboard", "728x90"), named("Full Banner", "468x60"), named("Half Banner", "234x60"),
                named("Large Button", "120x90"), named("Medium Button", "120x60"), named("Micro Bar", "88x31"),
                named("Micro Button", "80x15"), named("Vertical Banner", "120x240"),
                named("Square Button", "125x125") } },
        { QStringLiteral("Web Popups"),
            { named("Large Rectangle", "336x280"), named("Medium Rectangle", "300x250"),
                named("Square Pop-up", "250x250"), named("Vertical Rectangle", "240x400"),
                named("Rectangle", "180x150") } },
        { QStringLiteral("Web Skyscrapers"),
            { named("Thin Skyscraper", "120x600"), named("Wide Skyscraper", "160x600"),
                named("Half-page", "300x600") } },
    };
    return groups;
}

std::optional<std::pair<int, int>> ParseTag(const QString& tag)
{
    const QStringList parts = tag.split(QLatin1Char('x'));
    // Parts after the second are ignored: "640x480x2" gives 640 and 480, while "640" and "640xabc"
    // give nullopt.
    if (parts.size() < 2)
        return std::nullopt;
    bool wOk = false;
    bool hOk = false;
    const int width = parts[0].toInt(&wOk);
    const int height = parts[1].toInt(&hOk);
    if (!wOk || !hOk)
        return std::nullopt;
    return std::pair { width, height };
}

std::optional<int> MatchingSize(int value, int numerator, int denominator)
{
    // A numerator of 0 is accepted and gives a size of 0; a denominator of 0 has no ratio.
    if (denominator == 0 || numerator < 0 || denominator < 0)
        return std::nullopt;
    const double size = std::round(double(numerator) / double(denominator) * double(value));
    // Clamped while still a double, since converting a value too large for int is undefined. A
    // negative value ends as 0.
    return int(std::clamp(size, 0.0, 99999.0));
}

// Mode 2 is the one PresetBinding::ChooseSize sets; an unknown mode has no caption.
std::optional<QString> UnitCaption(int scaleMode)
{
    switch (scaleMode) {
    case 0:
        return QStringLiteral("%");
    case 1:
        return QStringLiteral("max. pixels");
    case 2:
        return QStringLiteral("pixels");
    default:
        return std::nullopt;
    }
}

} // namespace SizePresets
