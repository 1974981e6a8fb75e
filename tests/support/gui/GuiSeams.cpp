#include "GuiSeams.h"

#include "ui/windows/ColorChooser.h"
#include "ui/windows/ControlHeightChecks.h"
#include "ui/windows/MenuPopup.h"
#include "ui/windows/WindowMenuItems.h"

#include <QMenu>
#include <QWidget>

namespace GuiTestKit {

ModalSessions::ModalSessions(During during)
    : m_seam(&ModalSession::SetRunner, [this, during](QWidget* window, ModalSession::Kind kind) {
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
        return m_answers.isEmpty() ? FilePanel::Result {} : m_answers.takeFirst();
    })
{
}

PopupMenus::PopupMenus(QString choose)
    : m_choose(std::move(choose))
    , m_seam(&MenuPopup::SetRunner, [this](QMenu* menu, QPoint) -> QAction* {
        QStringList captions;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            const QString caption = action->text().remove(QLatin1Char('&'));
            captions << caption;
            if (!chosen && !m_choose.isEmpty() && caption == QString(m_choose).remove(QLatin1Char('&')))
                chosen = action;
        }
        m_shown.append(captions);
        if (chosen)
            chosen->trigger();
        return chosen;
    })
{
}

ColorPicker::ColorPicker(std::optional<QColor> answer)
    : m_answer(answer)
    , m_seam(&ColorChooser::SetRunner, [this](const QColor&, const QString&, QWidget*) {
        ++m_requests;
        return m_answer;
    })
{
}

ManualClock::ManualClock()
    : m_now(std::make_shared<double>(1'000'000.0))
    , m_clock([now = m_now] { return *now; })
{
}

MenuItems::MenuItems(const QStringList& names)
{
    for (const QString& name : names) {
        auto item = std::make_shared<QAction>(name);
        item->setObjectName(name);
        item->setEnabled(false);
        m_items.insert(name, item);
    }
    WindowMenuItems::SetLookup([items = m_items](const QString& name) { return items.value(name).get(); });
}

MenuItems::~MenuItems()
{
    WindowMenuItems::SetLookup({});
}

void MenuItems::ResetAll()
{
    for (const auto& item : m_items)
        item->setEnabled(false);
}

OptionKey::OptionKey(bool down)
{
    ControlHeightChecks::SetOptionKeyProbe([down] { return down; });
}

OptionKey::~OptionKey()
{
    ControlHeightChecks::SetOptionKeyProbe({});
}

} // namespace GuiTestKit
