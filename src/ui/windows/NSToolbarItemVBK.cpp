/*
 * Builds a toolbar item whose identifier decides its form: the separator and space identifiers get
 * a spacer widget and no click connection, while any other gives a button that reports its
 * identifier to ButtonInterface.
 */
#include "ui/windows/NSToolbarItemVBK.h"

#include "platform/Exceptions.h"
#include "ui/windows/ButtonInterfaceVBK.h"

#include <QFrame>

NSToolbarItemVBK::NSToolbarItemVBK(const QString& identifier, QObject* parent)
    : QWidgetAction(parent)
    , m_identifier(identifier)
{
    if (identifier == SeparatorItemIdentifier) {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::VLine);
        setDefaultWidget(line);
        return;
    }
    const bool flexible = identifier == FlexibleSpaceItemIdentifier;
    if (flexible || identifier == SpaceItemIdentifier) {
        auto* spacer = new QWidget;
        if (flexible)
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        else
            spacer->setFixedWidth(SpaceWidth);
        setDefaultWidget(spacer);
        return;
    }
    connect(this, &QAction::triggered, this, &NSToolbarItemVBK::Event_Action);
}

void NSToolbarItemVBK::Event_Action()
{
    if (!ButtonInterface)
        throw NilObjectException(QStringLiteral("NSToolbarItemVBK.ButtonInterface"));
    ButtonInterface->ButtonPressed(m_identifier);
}

void NSToolbarItemVBK::setLabel(const QString& label)
{
    setText(label);
    // Tool buttons show the icon text, so only that copy has its ampersands doubled; label() reads
    // text() and returns the caption unchanged.
    setIconText(QString(label).replace(QLatin1Char('&'), QLatin1String("&&")));
}
