/*
 * Gives a standard Qt button its focus policy and key handling through an event filter that is a
 * child of the button. Install withholds the focus until the first Show event, when the filter
 * asks KeyboardAccess for the policy.
 */
#include "ui/controls/ButtonReach.h"

#include "graphics/ui/KeyboardAccess.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

#include <utility>

namespace ButtonReach {
namespace {

class ReachFilter : public QObject
{
public:
    explicit ReachFilter(QAbstractButton* button)
        : QObject(button)
        , m_button(button)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The exchange lets this run for the first Show only, so a policy set later survives
        // hiding and showing.
        if (event->type() == QEvent::Show && !std::exchange(m_shown, true))
            m_button->setFocusPolicy(KeyboardAccess::ButtonsAcceptFocus() ? Qt::StrongFocus : Qt::NoFocus);
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that one is allowed; with Shift or Ctrl
        // held, the key goes on to the button.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier)
            || !m_button->isEnabled())
            return false;
        m_button->click();
        return true;
    }

private:
    QAbstractButton* m_button;
    bool m_shown = false;
};

} // namespace

void Install(QAbstractButton* button)
{
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(new ReachFilter(button));
}

} // namespace ButtonReach
