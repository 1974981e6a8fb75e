#include "shell/PlainMessageBox.h"

#include "platform/SystemLog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>

int PlainMessageBox(const Presenter::MessageRequest& request)
{
    SystemLog::Log(request.explanation.isEmpty() ? request.message : request.message + ' ' + request.explanation);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return 0;
    MakePlainMessageBox(request)->exec();
    return 0;
}

std::unique_ptr<QMessageBox> MakePlainMessageBox(const Presenter::MessageRequest& request)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString(), request.message, QMessageBox::Ok);
    box->setInformativeText(request.explanation);
    for (QLabel* label : box->findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    return box;
}
