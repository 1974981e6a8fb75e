#pragma once

#include "platform/Clock.h"
#include "platform/Speech.h"
#include "ui/controls/EditCommandTarget.h"
#include "ui/controls/TextControlSupport.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <map>
#include <memory>

// The Edit and Speech items of a menu bar, all starting disabled, looked up by name as the menu model does.
class FakeMenuBar
{
public:
    FakeMenuBar()
    {
        using namespace EditMenuItems;
        for (const QString& name : { EditUndo, EditCut, EditCopy, EditPaste, EditClear, EditSelectAll,
                 SpeechStartSpeaking, SpeechStopSpeaking }) {
            auto action = std::make_unique<QAction>(name);
            action->setObjectName(name);
            action->setEnabled(false);
            m_items[name] = std::move(action);
        }
    }
    MenuItemLookup Lookup()
    {
        return [this](const QString& name) -> QAction* {
            auto it = m_items.find(name);
            return it == m_items.end() ? nullptr : it->second.get();
        };
    }
    bool Enabled(const QString& name) { return m_items[name]->isEnabled(); }
    // Runs a menu-enable pass the way the menu model does: items reset, then the control enables its own.
    void Enable(EditCommandTarget& target)
    {
        for (auto& [name, item] : m_items)
            item->setEnabled(false);
        target.EnableMenuItemsVBK(Lookup());
    }

private:
    std::map<QString, std::unique_ptr<QAction>> m_items;
};

// A speech engine that records what it is asked to say.
class SpeechRecorder
{
public:
    QStringList Spoken;

private:
    ScopedSpeech m_backend { [this](const QString& text, bool interrupt) {
        Spoken << text + (interrupt ? "|interrupt" : "");
    } };
};

// A tick clock the test moves by hand.
class FakeTicks
{
public:
    void Set(double ticks) { m_ticks = ticks; }

private:
    double m_ticks = 1000;
    ScopedClock m_clock { [this] { return m_ticks * 1e6 / 60.0; } };
};

// Contextual menus are not shown: the test sees the menu's items and picks one by text (or none).
class ContextMenuPicker
{
public:
    QString Pick;
    // "Text" or "Text (disabled)", "-" for separators, submenu items prefixed with the submenu's text and ">".
    QStringList Items;
    int Shown = 0;

private:
    void describe(QMenu& menu, const QString& prefix)
    {
        for (QAction* a : menu.actions()) {
            if (a->menu()) {
                Items << prefix + a->text();
                describe(*a->menu(), prefix + a->text() + ">");
                continue;
            }
            const QString text = a->isSeparator() ? QStringLiteral("-") : a->text();
            Items << prefix + text + (a->isEnabled() || text == "-" ? "" : " (disabled)");
        }
    }
    static QList<QAction*> allActions(QMenu& menu)
    {
        QList<QAction*> all;
        for (QAction* a : menu.actions()) {
            all << a;
            if (a->menu())
                all << allActions(*a->menu());
        }
        return all;
    }
    ScopedPopUpHandler m_handler { [this](QMenu& menu, QPoint) -> QAction* {
        Items.clear();
        describe(menu, QString());
        ++Shown;
        for (QAction* a : allActions(menu))
            if (a->text() == Pick && a->isEnabled())
                return a;
        return nullptr;
    } };
};
