/*
 * Test fakes for the points where the interface would wait for a user or read outside state.
 * Constructors hand a lambda to a seam member; depending on the fake, it records what was asked
 * and gives back an answer prepared by the test.
 */
#include "GuiSeams.h"

#include <QMenu>
#include <QWidget>

namespace GuiTestKit {

ModalSessions::ModalSessions(During during)
    : m_seam([this, during](QWidget* window, ModalSession::Kind kind) {
        // Visibility is noted first, as the callback or the close below may change it.
        m_sessions.append({ window, kind, window && window->isVisible() });
        if (during)
            during(window, kind);
        else if (window)
            window->close();
    })
{
}

MessageBoxes::MessageBoxes(int answer)
    : m_seam([this, answer](const Presenter::MessageRequest& request) {
        m_requests.append(request);
        return answer;
    })
{
}

QStringList MessageBoxes::Messages() const
{
    QStringList out;
    for (const Presenter::MessageRequest& request : m_requests)
        out << request.message;
    return out;
}

FilePanels::FilePanels()
    : m_seam([this](const FilePanel::Request& request) {
        m_requests.append(request);
        // Prepared answers are used up in order; after the last one, each further request gets a
        // default Result.
        return m_answers.isEmpty() ? FilePanel::Result {} : m_answers.takeFirst();
    })
{
}

PopupMenus::PopupMenus(QString choose)
    : m_choose(std::move(choose))
    , m_seam([this](QMenu* menu, QPoint) -> QAction* {
        QStringList captions;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            const QString caption = action->text().remove(QLatin1Char('&'));
            captions << caption;
            // Mnemonic marks are dropped on both sides, so "&Open" matches "Open"; the first match
            // wins, and an empty choice picks nothing.
            if (!chosen && !m_choose.isEmpty() && caption == QString(m_choose).remove(QLatin1Char('&')))
                chosen = action;
        }
        // Recorded before the trigger, so a menu opened by the chosen action is listed after this
        // one.
        m_shown.append(captions);
        if (chosen)
            chosen->trigger();
        return chosen;
    })
{
}

ColorPicker::ColorPicker(std::optional<QColor> answer)
    : m_answer(answer)
    , m_seam([this](const QColor&, const QString&, QWidget*) {
        ++m_requests;
        return m_answer;
    })
{
}

// The lambda shares ownership of the value, so it reads later changes to it and never outlives it.
ManualClock::ManualClock()
    : m_now(std::make_shared<double>(1'000'000.0))
    , m_clock([now = m_now] { return *now; })
{
}

namespace {

QMap<QString, std::shared_ptr<QAction>> disabledItems(const QStringList& names)
{
    QMap<QString, std::shared_ptr<QAction>> items;
    for (const QString& name : names) {
        auto item = std::make_shared<QAction>(name);
        item->setObjectName(name);
        item->setEnabled(false);
        items.insert(name, item);
    }
    return items;
}

} // namespace

// The lambda's copy of the map points to the same actions, so ResetAll() also disables what
// callers looked up; an unknown name gives null.
MenuItems::MenuItems(const QStringList& names)
    : m_items(disabledItems(names))
    , m_seam([items = m_items](const QString& name) { return items.value(name).get(); })
{
}

void MenuItems::ResetAll()
{
    for (const auto& item : m_items)
        item->setEnabled(false);
}

OptionKey::OptionKey(bool down)
    : m_seam([down] { return down; })
{
}

} // namespace GuiTestKit
