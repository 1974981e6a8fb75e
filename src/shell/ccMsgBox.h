#pragma once

#include <QWidget>

class ApplicationIconCanvas;
class QLabel;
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

    static constexpr int kWidth = 475;
    static constexpr int kHeight = 106;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
