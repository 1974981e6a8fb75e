/*
 * Sets up the question for a source that cannot be read; its answer numbers are its own, as 1
 * stops here but replaces in the same-name question.
 */
#include "run/wndThreadReadError.h"

#include <QCheckBox>
#include <QPushButton>

wndThreadReadError::wndThreadReadError()
    : RunDecisionDialog(500, 161, QStringLiteral("----"),
        QStringLiteral("The file may not be an image, it may be damaged, or you may not have adequate permissions to "
                       "access it."))
{
    m_btnSkip = AddAnswer(QRect(400, 121, 80, 20), QStringLiteral("Skip"), 0);
    m_btnStop = AddAnswer(QRect(255, 121, 133, 20), QStringLiteral("Stop Processing"), 1);
    AddRemember(QRect(20, 122, 181, 18));
    SetDefaultButton(m_btnSkip);
    // Tab goes from left to right (20, 255, 400), not in creation order.
    setTabOrder(chkRemember(), m_btnStop);
    setTabOrder(m_btnStop, m_btnSkip);
}
