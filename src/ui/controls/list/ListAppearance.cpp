/*
 * Supplies the lists' highlight colours and pictures. Colours come from the values set by the
 * application, else from the current palette. Pictures come from a replaceable source if there is
 * one, else from the cache, else from the bundle's Pictures folder, and those read there are kept
 * in the application's shared state.
 */
#include "ui/controls/list/ListAppearance.h"

#include "platform/AppBundle.h"
#include "platform/ApplicationState.h"
#include "platform/Picture.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPalette>

#include <optional>

namespace ListAppearance {
namespace {
// The application's looks for every list: its selection colours, set once at start-up, and the pictures read so
// far (main thread only, as the lists are).
struct Looks
{
    std::optional<Color> dark;
    std::optional<Color> inactive;
    QHash<QString, PictureRef> pictures;
};

Looks& looks()
{
    return ApplicationState<Looks>::Of(*qApp);
}

Seam<ResourceSource>& resourceSeam()
{
    static Seam<ResourceSource> seam;
    return seam;
}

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
    // The palette is asked on each call, so unset colours follow a palette change.
    const std::optional<Color> dark = looks().dark;
    return dark ? *dark : Color::FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
}

Color InactiveHighlightColor()
{
    const std::optional<Color> inactive = looks().inactive;
    return inactive ? *inactive
                    : Color::FromQColor(QGuiApplication::palette().color(QPalette::Inactive, QPalette::Highlight));
}

void SetHighlightColors(Color dark, Color inactive)
{
    Looks& kept = looks();
    kept.dark = dark;
    kept.inactive = inactive;
}

Color DisabledTextColor()
{
    return Color(0x6D6D6D);
}

PictureRef Resource(const QString& name)
{
    // An installed source answers alone, even with null, and its pictures stay out of the cache,
    // so they cannot outlast it there.
    if (const ResourceSource source = resourceSeam().Get())
        return source(name);
    QHash<QString, PictureRef>& pictures = looks().pictures;
    if (PictureRef cached = pictures.value(name))
        return cached;
    PictureRef picture = loadFromResources(name);
    // Only successes are kept; a missing picture is looked for again on the next call.
    if (picture)
        pictures.insert(name, picture);
    return picture;
}

int PairWidth(const PictureVBK* pair)
{
    // A missing pair or one without a picture measures 0, so callers can lay out without testing
    // for it.
    return pair && pair->Pic ? pair->WidthVBK() : 0;
}

int PairHeight(const PictureVBK* pair)
{
    return pair && pair->Pic ? pair->HeightVBK() : 0;
}

} // namespace ListAppearance

ScopedListResources::ScopedListResources(ListAppearance::ResourceSource source)
    : Scoped(ListAppearance::resourceSeam(), std::move(source))
{
}
