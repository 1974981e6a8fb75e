#include "shell/PlainMessageBox.h"

#include "platform/SystemLog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

namespace {

// Copy with nothing selected takes the whole message, as the toolkit's box does only on Windows: a message may
// name an address or a file that the person is asked to use elsewhere.
class CopyableMessageBox : public QMessageBox
{
public:
    CopyableMessageBox(const QString& message, const QString& explanation)
        : QMessageBox(QMessageBox::NoIcon, QString(), message, QMessageBox::Ok)
        , m_text(explanation.isEmpty() ? message : message + QStringLiteral("\n\n") + explanation)
    {
        setInformativeText(explanation);
        // Messages name files: their text is never read as markup, and it can be selected.
        for (QLabel* label : findChildren<QLabel*>()) {
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(m_text);
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    QString m_text;
};

} // namespace

int PlainMessageBox(const Presenter::MessageRequest& request)
{
    SystemLog::Log(request.explanation.isEmpty() ? request.message : request.message + ' ' + request.explanation);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return 0;
    CopyableMessageBox box(request.message, request.explanation);
    box.exec();
    return 0;
}
