#pragma once

#include "run/RunDecisionDialog.h"

// The question of a taken output name: Stop (3), Skip (2), New Name (0) or Replace (1, the default button).
class wndThreadSameNameError : public RunDecisionDialog
{
    Q_OBJECT

public:
    wndThreadSameNameError();

    // When the taken file is one of the run's own (a source, or an output it has written), New Name is the default:
    // Return must not replace an original or a photo's output. Replace stays a click or a Tab away. Before the
    // dialog is shown.
    void AboutRunsOwnFile();

    QPushButton* btnStop() const { return m_btnStop; }
    QPushButton* btnSkip() const { return m_btnSkip; }
    QPushButton* btnReplace() const { return m_btnReplace; }
    QPushButton* btnNewName() const { return m_btnNewName; }

private:
    QPushButton* m_btnStop = nullptr;
    QPushButton* m_btnSkip = nullptr;
    QPushButton* m_btnReplace = nullptr;
    QPushButton* m_btnNewName = nullptr;
};
