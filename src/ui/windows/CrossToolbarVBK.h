#pragma once

#include "ui/windows/ButtonInterfaceVBK.h"
#include "ui/windows/CrossToolbarItemVBK.h"
#include "ui/windows/WindowToolbarVBK.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class FwToolbarVBK;
class NSToolbarItemVBK;
class NSToolbarVBK;
class QMenu;

// A window's toolbar as its owner sees it: an invisible control (a child of the window) that builds the native
// toolbar from item descriptions, raises the user's clicks as events carrying the pressed description, and
// addresses buttons by identifier. Every native operation does nothing, or answers false, 0, empty or nullptr,
// while no toolbar has been built.
class CrossToolbarVBK : public QObject, public ButtonInterfaceVBK, public WindowToolbarVBK
{
    Q_OBJECT

public:
    // Opens with the window's first show (or an earlier Event_Open) and closes when the window really closes.
    explicit CrossToolbarVBK(QWidget* window);

    // The owner's events; an unset one is not handled. Action's item is nullptr when no description carries the
    // pressed identifier. CreateMenuForItem fills the menu it is given (or puts another in its place); a menu left
    // empty-handed (nullptr) counts as dismissed.
    struct Events
    {
        std::function<void(CrossToolbarItemVBK* item)> Action;
        std::function<void(CrossToolbarItemVBK* item, QAction* hitItem)> DropDownMenuAction;
        std::function<void()> RequestToolbarDetails;
        std::function<void()> Open;
        std::function<void(CrossToolbarItemVBK* item, std::unique_ptr<QMenu>& menu)> CreateMenuForItem;
        std::function<void()> Close;
    } On;

    QPointer<FwToolbarVBK> xWinToolbar;
    QPointer<NSToolbarVBK> xMacToolbar;
    QList<CrossToolbarItemVBKRef> xItems;
    int Scaling = 0;

    void Event_Open();
    void Event_CreatePane() { }
    void Event_Close();

    // Builds the native toolbar, attaches it to the window in place of an earlier one and shows or hides it. The
    // descriptions are appended to xItems. A window that is not a WindowVBK raises NilObjectException.
    void CreateToolbar(FwToolbarVBK* fwToolbar, const QString& identifier, bool allowsCustomization,
        bool autosavesConfiguration, int displayMode, int sizeMode, bool visible,
        const QList<CrossToolbarItemVBKRef>& items);

    void ButtonPressed(const QString& identifier) override;
    void DropDownMenuAction(QAction* item, QAction* hitItem) override;

    void SetButtonEnabled(const QString& identifier, bool enabled);
    // Selects the toggle item; the value is not consulted (only true is ever passed).
    void SetButtonPushed(const QString& identifier, bool pushed);
    void SetButtonCaption(const QString& identifier, const QString& caption);
    QString GetButtonCaption(const QString& identifier) const;
    NSToolbarItemVBK* GetToolbarItemMac(const QString& identifier) const;

    bool Visible() const override;
    void SetVisible(bool visible) override;
    bool IsCustomizable() const override;
    void ShowCustomizationSheet() override;
    int ViewMode() const override;
    void SetViewMode(int mode);
    int ViewSize() const override;
    void SetViewSize(int mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<NSToolbarItemVBK*> nativeItems(const QString& identifier) const;

    bool m_opened = false;
    bool m_closed = false;
};
