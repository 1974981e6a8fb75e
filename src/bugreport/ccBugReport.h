#pragma once

#include "platform/Dictionary.h"
#include "ui/windows/ContainerVBK.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class CanvasVBK;
class CheckboxVBK;
class HTTPSocketVBK;
class QLabel;
class QPushButton;
class QTimer;
class TextAreaUndo;
class TextFieldUndo;
class ThreadSystemReport;

// The bug report form, shared by the crash report and the "Report a Bug" windows. It shows everything it would
// send (the details area holds the crash log and, when asked for, the system profile) and sends it only when the
// user presses Send, as a form POST to the maker's site.
class ccBugReport : public ContainerVBK
{
    Q_OBJECT

public:
    explicit ccBugReport(QWidget* parent = nullptr);
    ~ccBugReport() override;

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 520;

    CanvasVBK* canIcon;
    QLabel* lblHeader;
    QLabel* lblIntro;
    QLabel* lblName;
    TextFieldUndo* txtName;
    QLabel* lblEmail;
    TextFieldUndo* txtEmail;
    QLabel* lblFeatureID;
    TextFieldUndo* txtFeatureID;
    QLabel* lblFeatureName;
    TextFieldUndo* txtFeatureName;
    QLabel* lblReproducing;
    TextAreaUndo* txtReproducing;
    CheckboxVBK* chkIncludeProfile;
    TextAreaUndo* txtDetails;
    QPushButton* btnCancel;
    QPushButton* btnSend;

    // The crash log shown (and sent) in the details; empty outside crash mode.
    void SetCrashLog(const QString& log);
    void SetHeader(const QString& header);
    void SetLeftButton(const QString& caption);
    void HideFeatureFields();
    // Fills name and e-mail from the account (shown, never sent unless the user presses Send) and starts gathering
    // the system profile.
    void ConfigureControls();
    // The framework's Close: the profile worker and the socket stop; nothing is sent after this.
    void Close();

    // What Send posts: exactly the form's fields.
    Dictionary FormFields() const;
    static QString ReportPath() { return QStringLiteral("/support/autocrashreporter.php?method=post"); }

    // Called when the report was accepted or the user gave up; the host closes its window.
    std::function<void()> Done;

private:
    void Send();
    void CheckThreadFinished();
    void UpdateDetails();
    void PageReceived(int httpStatus, const QByteArray& content);
    void SendFailed(const QString& reason);

    QString m_crashLog;
    QString m_profile;
    std::shared_ptr<ThreadSystemReport> m_profileThread;
    std::unique_ptr<QTimer> tmrThreadCheckFinished;
    std::unique_ptr<HTTPSocketVBK> sockReport;
};
