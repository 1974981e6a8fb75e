#pragma once

#include "graphics/PictureVBK.h"
#include "platform/Color.h"
#include "platform/Seam.h"

#include <QString>

#include <functional>

// What the list's looks take from the application: the system's two selection colours (set once at start-up,
// before any window opens) and the check-box pictures of the Resources folder.
namespace ListAppearance {

// The system's selection colour for a focused list, and for one that is not; the palette's until set.
Color DarkHighlightColor();
Color InactiveHighlightColor();
void SetHighlightColors(Color dark, Color inactive);

// The desktop's disabled-text colour, in which the list's owners draw secondary text on the light row fills. The
// palette's own reads at about 1.2 : 1 on those fills, so a darker grey stands in: still greyed beside the black
// names, and at least 3 : 1 on every unselected fill of the looks.
Color DisabledTextColor();

// A picture resource by name ("picFlatCheckboxOn", "picFlatCheckboxOn2x"), read on first use from
// Resources/Pictures/<name>.png (a 2x member from "<name without 2x>@2x.png") and kept; nil while missing.
PictureRef Resource(const QString& name);
using ResourceSource = std::function<PictureRef(const QString& name)>;

// The pair's 1x size, or 0 for a pair without pictures, so that a missing resource takes no room and no click.
int PairWidth(const PictureVBK* pair);
int PairHeight(const PictureVBK* pair);

} // namespace ListAppearance

// Puts pictures of a test's own in place of the Resources folder's for the life of this object.
class ScopedListResources : Seam<ListAppearance::ResourceSource>::Scoped
{
public:
    explicit ScopedListResources(ListAppearance::ResourceSource source);
};
