#pragma once

#include "graphics/PictureVBK.h"

#include <QString>
#include <QVariant>

#include <memory>

// One toolbar item as its window describes it. The toolbar control finds items by Identifier; the native toolbar
// never reads Tag, and only the framework toolbar reads Pushed.
class CrossToolbarItemVBK
{
public:
    // Item style codes, those of the framework toolbar's buttons; any other code is a push button.
    enum Style { PushButton = 0, Separator = 1, ToggleButton = 2, DropDownMenu = 3, Space = 5, FlexibleSpace = 6 };

    CrossToolbarItemVBK(const QString& identifier, const QString& caption, const QVariant& tag, PictureVBKRef icon,
        int style, bool enabled, bool pushed)
        : Identifier(identifier)
        , Tag(tag)
        , Caption(caption)
        , Enabled(enabled)
        , Style(style)
        , Icon(std::move(icon))
        , Pushed(pushed)
    {
    }

    QString Identifier;
    QVariant Tag;
    QString Caption;
    bool Enabled = false;
    int Style = 0;
    PictureVBKRef Icon;
    bool Pushed = false;
};

using CrossToolbarItemVBKRef = std::shared_ptr<CrossToolbarItemVBK>;
