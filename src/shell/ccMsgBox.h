#pragma once

#include <QWidget>

class ApplicationIconCanvas;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The message pane, 475 x 106 points: icon, bold header, small body and the default "OK" button, which closes the
// window holding the pane.
class ccMsgBox : public QWidget
{
    Q_OBJECT
public:
    explicit ccMsgBox(QWidget* parent = nullptr);

    ApplicationIconCanvas* cvsAppIcon;
    QLabel* lblHeader;
    QLabel* lblDescription;
    QPushButton* btnDismiss;
    // A read-only list under the body, for a box that names more than it can show at once; made by the first call.
    QPlainTextEdit* Details();
    bool HasDetails() const { return m_details != nullptr; }

    static constexpr int kWidth = 475;
    static constexpr int kHeight = 106;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Return in the details list, which leaves the key to its box, presses OK.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* m_details = nullptr;
};
