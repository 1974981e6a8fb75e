/*
 * Sets up the question for an output name already taken, with four answers and a default that
 * AboutEarlierOutput can move before showing.
 */
#include "run/wndThreadSameNameError.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

wndThreadSameNameError::wndThreadSameNameError()
    : RunDecisionDialog(493, 188, QStringLiteral("-----"), QStringLiteral("This action cannot be undone."))
{
    m_btnStop = AddAnswer(QRect(96, 150, 79, 20), QStringLiteral("Stop"), 3);
    AddRemember(QRect(96, 118, 181, 20));
    m_btnSkip = AddAnswer(QRect(187, 150, 80, 20), QStringLiteral("Skip"), 2);
    m_btnReplace = AddAnswer(QRect(389, 150, 84, 20), QStringLiteral("Replace"), 1);
    m_btnNewName = AddAnswer(QRect(279, 150, 98, 20), QStringLiteral("New Name"), 0);
    SetDefaultButton(m_btnNewName);
    // Tab follows the places from left to right (96, 187, 279, 389); in creation order Replace
    // would come before New Name.
    setTabOrder(chkRemember(), m_btnStop);
    setTabOrder(m_btnStop, m_btnSkip);
    setTabOrder(m_btnSkip, m_btnNewName);
    setTabOrder(m_btnNewName, m_btnReplace);
}

void wndThreadSameNameError::AboutEarlierOutput()
{
    SetDefaultButton(m_btnReplace);
}
