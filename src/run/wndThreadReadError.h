#pragma once

#include "run/RunDecisionDialog.h"

// The question of an unreadable source: Stop Processing (1) or Skip (0, the default button).
class wndThreadReadError : public RunDecisionDialog
{
    Q_OBJECT

public:
    wndThreadReadError();

    QPushButton* btnSkip() const { return m_btnSkip; }
    QPushButton* btnStop() const { return m_btnStop; }

private:
    QPushButton* m_btnSkip = nullptr;
    QPushButton* m_btnStop = nullptr;
};
