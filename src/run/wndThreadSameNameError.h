#pragma once

#include "run/RunDecisionDialog.h"

// The question of a taken output name: Stop (3), Skip (2), New Name (0) or Replace (1). New Name is the default
// button, so that Return never replaces a photo this program did not write; Replace stays a click or a Tab away.
class wndThreadSameNameError : public RunDecisionDialog
{
    Q_OBJECT

public:
    wndThreadSameNameError();

    // When the taken file is an earlier run's output of the same source, both unchanged since, Replace is the default:
    // re-running a batch over its own outputs replaces them with Return. Before the dialog is shown.
    void AboutEarlierOutput();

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
