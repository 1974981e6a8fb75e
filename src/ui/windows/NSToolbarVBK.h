#pragma once

#include "ui/windows/CrossToolbarItemVBK.h"

#include <QList>
#include <QStringList>
#include <QToolBar>

class CrossToolbarVBK;
class NSToolbarItemVBK;
class QActionGroup;

// The window's native toolbar: one item per description, in order, kept for the toolbar's life. Its delegate
// answers (item for an identifier, allowed, default and selectable identifiers) come from that list. Display and
// size modes are kept as the codes they were given, so they read back unchanged.
class NSToolbarVBK : public QToolBar
{
    Q_OBJECT

public:
    // Display mode codes: system default, icon and label, icon only, label only.
    enum DisplayMode {
        DisplayModeDefault = 0,
        DisplayModeIconAndLabel = 1,
        DisplayModeIconOnly = 2,
        DisplayModeLabelOnly = 3
    };
    // Size mode codes: system default, regular, small.
    enum SizeMode { SizeModeDefault = 0, SizeModeRegular = 1, SizeModeSmall = 2 };

    explicit NSToolbarVBK(const QString& identifier);

    QString identifier() const { return objectName(); }
    QList<NSToolbarItemVBK*> xItems;

    bool allowsUserCustomization = false;
    bool autosavesConfiguration = false;
    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);
    int sizeMode() const { return m_sizeMode; }
    void setSizeMode(int mode);
    // Shown or hidden as asked, whether or not the window is on screen yet.
    bool visible() const { return !isHidden(); }
    QString selectedItemIdentifier() const;
    void setSelectedItemIdentifier(const QString& identifier);
    // There is no customisation palette on this desktop.
    void runCustomizationPalette() { }

    // Makes the native item for one description; scaling (1 or 2) picks the icon member.
    void AddItemVBK(CrossToolbarVBK* crossToolbar, const CrossToolbarItemVBK& item, int scaling);

    NSToolbarItemVBK* Event_itemForItemIdentifier(const QString& identifier, bool willBeInserted) const;
    QStringList Event_toolbarAllowedItemIdentifiers() const;
    QStringList Event_toolbarDefaultItemIdentifiers() const;
    QStringList Event_toolbarSelectableItemIdentifiers() const;

private:
    int m_displayMode = DisplayModeDefault;
    int m_sizeMode = SizeModeDefault;
    // The toggle buttons: one of them at most is selected.
    QActionGroup* m_selectable;
};
