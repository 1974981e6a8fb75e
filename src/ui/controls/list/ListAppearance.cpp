#include "ui/controls/list/ListAppearance.h"

#include "platform/AppBundle.h"
#include "platform/Picture.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPalette>

#include <optional>

namespace ListAppearance {
namespace {
std::optional<Color> g_dark;
std::optional<Color> g_inactive;
std::function<PictureRef(const QString&)> g_source;
QHash<QString, PictureRef> g_cache;

PictureRef loadFromResources(const QString& name)
{
    QString file = name;
    if (file.endsWith(QLatin1String("2x")))
        file = file.chopped(2) + QStringLiteral("@2x");
    const FolderItem item = AppBundle::BundleFolder().IsNil()
        ? FolderItem()
        : AppBundle(AppBundle::BundleFolder()).ResourcesFolder().Child(QStringLiteral("Pictures"));
    if (item.IsNil())
        return nullptr;
    QImage image(item.Child(file + QStringLiteral(".png")).NativePath());
    if (image.isNull())
        return nullptr;
    return Picture::FromImageWithAlpha(image);
}
} // namespace

Color DarkHighlightColor()
{
    return g_dark ? *g_dark
                  : Color::FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
}

Color InactiveHighlightColor()
{
    return g_inactive ? *g_inactive
                      : Color::FromQColor(QGuiApplication::palette().color(QPalette::Inactive, QPalette::Highlight));
}

void SetHighlightColors(Color dark, Color inactive)
{
    g_dark = dark;
    g_inactive = inactive;
}

Color DisabledTextColor()
{
    return Color(0x6D6D6D);
}

PictureRef Resource(const QString& name)
{
    if (g_source)
        return g_source(name);
    if (PictureRef cached = g_cache.value(name))
        return cached;
    PictureRef picture = loadFromResources(name);
    if (picture)
        g_cache.insert(name, picture);
    return picture;
}

void SetResourceSource(std::function<PictureRef(const QString&)> source)
{
    g_source = std::move(source);
}

int PairWidth(const PictureVBK* pair)
{
    return pair && pair->Pic ? pair->WidthVBK() : 0;
}

int PairHeight(const PictureVBK* pair)
{
    return pair && pair->Pic ? pair->HeightVBK() : 0;
}

} // namespace ListAppearance
