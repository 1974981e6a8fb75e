/*
 * Logs a message, then shows it in a blocking box with selectable text and whole-message Copy, and
 * answers 0 on each path.
 */
#include "shell/PlainMessageBox.h"

#include "platform/SystemLog.h"
#include "shell/MessageCopy.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>

int PlainMessageBox(const Presenter::MessageRequest& request)
{
    SystemLog::Log(request.explanation.isEmpty() ? request.message : request.message + ' ' + request.explanation);
    const QString platform = QGuiApplication::platformName();
    // These platforms draw nothing on a screen, so exec() would wait for a click that cannot come.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return 0;
    QMessageBox box(QMessageBox::NoIcon, QString(), request.message, QMessageBox::Ok);
    box.setInformativeText(request.explanation);
    // Messages name files: their text is never read as markup, and it can be selected.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    MessageCopy::Install(&box,
        request.explanation.isEmpty() ? request.message
                                      : request.message + QStringLiteral("\n\n") + request.explanation);
    box.exec();
    return 0;
}
