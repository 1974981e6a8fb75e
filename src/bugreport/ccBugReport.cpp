/*
 * Builds the report form, fills it, posts it and judges the server's reply. ConfigureControls
 * starts a worker for the system profile and a timer polls it; the crash log, the checkbox and the
 * finished worker all reach the details area through UpdateDetails. Send posts the fields over one
 * reused socket, whose signals lead to PageReceived or SendFailed. The free functions at the top
 * read the reply: ticketFromReply decides on acceptance and leaves the search for a ticket to
 * ticketIn. Close stops timer, worker and socket, and also runs from the destructor.
 */
#include "bugreport/ccBugReport.h"

#include "bugreport/ThreadSystemReport.h"
#include "foundation/ErrorCodeHandler.h"
#include "foundation/ExtensionDate.h"
#include "foundation/GlobalMethods.h"
#include "foundation/HTMLTokenizer.h"
#include "foundation/HTTPSocketVBK.h"
#include "foundation/WebSite.h"
#include "graphics/AppPictures.h"
#include "graphics/PictureVBK.h"
#include "graphics/ui/PlainLabel.h"
#include "shell/AppObject.h"
#include "shell/CoreApplication_MsgBox.h"
#include "ui/controls/CanvasVBK.h"
#include "ui/controls/TextAreaUndo.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/windows/CheckboxVBK.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <cctype>
#include <cstring>
#include <optional>

namespace {

constexpr int kLabelLeft = 20;
constexpr int kFieldLeft = 130;
constexpr int kFieldWidth = 250;
constexpr int kMaxTicketLength = 2000;
constexpr int kMaxTicketNumberLength = 64;

const QByteArray kSuccess = QByteArrayLiteral("success");

bool isWordChar(char c)
{
    // The cast matters: isalnum is undefined for negative values, which bytes of UTF-8 text can be
    // where char is signed. With the underscore counted, "success_url" is one word and does not
    // match "success".
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The first "success" that is a word of its own: "unsuccessful" and "successes" do not say it.
qsizetype successWordAt(const QByteArray& reply)
{
    // A hit inside a longer word does not end the search: in "unsuccessful, then success" the
    // first hit is skipped and the later one is returned.
    for (qsizetype at = reply.indexOf(kSuccess); at >= 0; at = reply.indexOf(kSuccess, at + 1)) {
        const qsizetype end = at + kSuccess.size();
        if ((at == 0 || !isWordChar(reply[at - 1])) && (end == reply.size() || !isWordChar(reply[end])))
            return at;
    }
    return -1;
}

// The word before the one at `at`, lower-cased.
QByteArray wordBefore(const QByteArray& text, qsizetype at)
{
    // For "no  success" with `at` 4, end moves back over the spaces to 2 and start to 0, giving
    // "no". Other punctuation is not skipped, so a quote or hyphen directly before the word gives
    // an empty result.
    qsizetype end = at;
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    qsizetype start = end;
    while (start > 0 && isWordChar(text[start - 1]))
        --start;
    return text.mid(start, end - start).toLower();
}

// Where the text after the word starts: past its separator (":" or "=", with the quotes and spaces JSON and forms
// put around it) when it has one.
qsizetype afterSeparator(const QByteArray& reply, qsizetype end)
{
    // Returning `end` unchanged is how callers learn that there was no separator; with one, the
    // result is always larger, because at least the ":" or "=" was passed.
    qsizetype i = end;
    const auto skip = [&] {
        while (i < reply.size() && (reply[i] == '"' || reply[i] == '\'' || reply[i] == ' ' || reply[i] == '\t'))
            ++i;
    };
    skip();
    // Quotes and spaces skipped so far are given back when no separator follows.
    if (i == reply.size() || (reply[i] != ':' && reply[i] != '='))
        return end;
    ++i;
    skip();
    return i;
}

// "no success", "not success", or a field of that name whose value says no ("success": false, success=0).
bool successNegated(const QByteArray& reply, qsizetype at, qsizetype end)
{
    const QByteArray before = wordBefore(reply, at);
    if (before == "no" || before == "not")
        return true;
    // In "success=0" the value starts right after "=", and "0" is on the list below, so the reply
    // counts as a refusal. An empty value, or one not listed, does not negate.
    const qsizetype value = afterSeparator(reply, end);
    if (value == end)
        return false;
    qsizetype valueEnd = value;
    while (valueEnd < reply.size() && isWordChar(reply[valueEnd]))
        ++valueEnd;
    static const QByteArrayList no { "false", "0", "no", "null", "none", "off" };
    return no.contains(reply.mid(value, valueEnd - value).toLower());
}

// A web address a person can open: http or https, with a host.
bool isWebLink(const QString& text)
{
    // Keeps other schemes, such as mailto or javascript, from being shown as a ticket. QUrl
    // lower-cases the scheme, so "HTTPS" passes too.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && !url.host().isEmpty();
}

// The ticket in what follows the word: the first web link (a link's address, or one written out in the text), else
// the first word with a digit in it (a ticket number), else none. The server's markup is never part of it.
QString ticketIn(const QString& rest)
{
    // A link's address returns at once, so it wins over an address written out earlier in the
    // text, which is only searched after the last token.
    HTMLTokenizer tokens(rest);
    HTMLTokenizer::Token token;
    QString text;
    while (tokens.Next(token)) {
        if (token.kind == HTMLTokenizer::Token::Kind::Text)
            text += token.text;
        else if (isWebLink(token.href.trimmed()))
            return token.href.trimmed();
        else
            text += QLatin1Char(' ');
    }
    static const QRegularExpression written(QStringLiteral("https?://[^\\s\"'<>{}|\\\\^`]+"));
    // Strips the punctuation of the sentence around an address: one that ends in "/t/12)." is cut
    // back to "/t/12".
    static const QRegularExpression trailing(QStringLiteral("[.,;:!?)\\]]+$"));
    for (const QRegularExpressionMatch& link : written.globalMatch(text)) {
        const QString address = link.captured().remove(trailing);
        if (isWebLink(address))
            return address;
    }
    // Takes the whole run of word characters, "#" and "-" around a digit: "Your number is
    // #A-1042." gives "#A-1042". Without a digit the match is empty, which means no ticket.
    static const QRegularExpression number(QStringLiteral("[#\\w-]*\\d[#\\w-]*"));
    const QString ticket = number.match(text).captured();
    // An overlong run is dropped rather than cut, since part of a ticket number would be of no
    // use.
    return ticket.size() <= kMaxTicketNumberLength ? ticket : QString();
}

// A reply that says "success" accepts the report, unless it negates it ("unsuccessful", "no success", a success
// field whose value says no: false, 0, null...); what follows the word, its separator (":" or "=") and a value that
// only says yes (true, 1...) holds the ticket, which may be empty.
std::optional<QString> ticketFromReply(const QByteArray& reply)
{
    // Nothing returned means refused; an empty string means accepted without a ticket. In
    // {"success": true, "ticket": "A-17"} the word starts at 2 and ends at 9, its value starts at
    // 12, and "true" is passed to 16, so the search begins at the comma and finds "A-17".
    const qsizetype at = successWordAt(reply);
    if (at < 0 || successNegated(reply, at, at + kSuccess.size()))
        return std::nullopt;
    const qsizetype end = at + kSuccess.size();
    qsizetype from = afterSeparator(reply, end);
    if (from != end) {
        qsizetype valueEnd = from;
        while (valueEnd < reply.size() && isWordChar(reply[valueEnd]))
            ++valueEnd;
        // A plain yes is skipped so that the 1 of "success=1" is not taken for a ticket number.
        // Another value stays in the searched text: "success: 4711" gives the ticket "4711".
        static const QByteArrayList yes { "true", "1", "yes", "ok", "on" };
        if (yes.contains(reply.mid(from, valueEnd - from).toLower()))
            from = valueEnd;
    }
    // The limit counts bytes and bounds the work done on a long reply page.
    return ticketIn(QString::fromUtf8(reply.mid(from, kMaxTicketLength)));
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new PlainLabel(text, parent);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

TextFieldUndo* makeField(QWidget* parent, const QRect& geometry)
{
    auto* field = new TextFieldUndo(parent);
    field->setGeometry(geometry);
    return field;
}

} // namespace

// The widgets are children of the form, so Qt deletes them with it. Positions are fixed and fit
// the kWidth by kHeight area.
ccBugReport::ccBugReport(QWidget* parent)
    : ContainerVBK(parent)
{
    resize(kWidth, kHeight);

    canIcon = new CanvasVBK(this);
    canIcon->setGeometry(20, 20, 64, 64);
    canIcon->BackdropVBK(std::make_shared<PictureVBK>(picReportABug(), picReportABug2x()));

    lblHeader = makeLabel(this, QStringLiteral("Report a Bug"), QRect(100, 20, 420, 20));
    QFont bold = lblHeader->font();
    bold.setBold(true);
    lblHeader->setFont(bold);
    lblIntro = makeLabel(this,
        QStringLiteral("Please tell us what happened. Only what this form shows is sent, and only when you press "
                       "Send."),
        QRect(100, 46, 420, 36));

    lblName = makeLabel(this, QStringLiteral("Name:"), QRect(kLabelLeft, 100, 105, 20));
    txtName = makeField(this, QRect(kFieldLeft, 98, kFieldWidth, 22));
    lblEmail = makeLabel(this, QStringLiteral("E-mail:"), QRect(kLabelLeft, 130, 105, 20));
    txtEmail = makeField(this, QRect(kFieldLeft, 128, kFieldWidth, 22));
    lblFeatureID = makeLabel(this, QStringLiteral("Feature ID:"), QRect(kLabelLeft, 160, 105, 20));
    txtFeatureID = makeField(this, QRect(kFieldLeft, 158, 60, 22));
    lblFeatureName = makeLabel(this, QStringLiteral("Feature:"), QRect(kLabelLeft, 190, 105, 20));
    txtFeatureName = makeField(this, QRect(kFieldLeft, 188, 180, 22));

    lblReproducing = makeLabel(
        this, QStringLiteral("What were you doing when the problem happened?"), QRect(kLabelLeft, 222, 500, 18));
    txtReproducing = new TextAreaUndo(this);
    txtReproducing->setGeometry(kLabelLeft, 242, 500, 100);
    txtReproducing->setAcceptRichText(false);

    chkIncludeProfile = new CheckboxVBK(QStringLiteral("Include system profile"), this);
    chkIncludeProfile->setGeometry(kLabelLeft, 350, 300, 20);
    // Set before the connection is made: UpdateDetails writes to txtDetails, which is only created
    // below.
    chkIncludeProfile->SetValue(true);
    connect(chkIncludeProfile, &CheckboxVBK::Action, this, [this] { UpdateDetails(); });

    txtDetails = new TextAreaUndo(this);
    txtDetails->setGeometry(kLabelLeft, 376, 500, 96);
    txtDetails->setAcceptRichText(false);
    txtDetails->setReadOnly(true);

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(kLabelLeft, 484, 90, 24);
    // Done is looked up at the click, because the host sets it after this constructor has run.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (Done)
            Done();
    });
    btnSend = new QPushButton(QStringLiteral("Send"), this);
    btnSend->setGeometry(430, 484, 90, 24);
    btnSend->setDefault(true);
    connect(btnSend, &QPushButton::clicked, this, [this] { Send(); });
}

// Defined here because the header only forward-declares the timer and socket types, and unique_ptr
// needs them complete to delete them.
ccBugReport::~ccBugReport()
{
    Close();
}

void ccBugReport::SetCrashLog(const QString& log)
{
    m_crashLog = log;
    UpdateDetails();
}

void ccBugReport::SetHeader(const QString& header)
{
    lblHeader->setText(header);
}

void ccBugReport::SetLeftButton(const QString& caption)
{
    btnCancel->setText(caption);
}

void ccBugReport::HideFeatureFields()
{
    lblFeatureID->hide();
    txtFeatureID->hide();
    // Takes the width of the e-mail field, 250 instead of 180; position and height stay.
    txtFeatureName->resize(txtEmail->width(), txtFeatureName->height());
}

void ccBugReport::ConfigureControls()
{
    // value() gives an empty string for a missing entry, so a short list leaves the field blank.
    const QStringList user = GlobalMethods::GetUserInfo();
    txtName->setText(user.value(0));
    txtEmail->setText(user.value(1));
    // The build date is fetched here and handed over as text, which keeps the worker away from the
    // application object. Without a date the line stays empty.
    const std::optional<Date> built = App::Object::BuildDate();
    m_profileThread
        = std::make_shared<ThreadSystemReport>(built ? ExtensionDate::NiceDateVBK(*built, true, true) : QString());
    m_profileThread->Run();
    tmrThreadCheckFinished = std::make_unique<QTimer>();
    tmrThreadCheckFinished->setInterval(25);
    connect(tmrThreadCheckFinished.get(), &QTimer::timeout, this, [this] { CheckThreadFinished(); });
    tmrThreadCheckFinished->start();
    // Comes after m_profileThread is set, so the details show the "Gathering" text until the
    // worker ends.
    UpdateDetails();
}

void ccBugReport::CheckThreadFinished()
{
    // Polled every 25 ms by the timer, so the result is picked up on the form's own thread.
    if (!m_profileThread || m_profileThread->State() != ThreadVBK::NotRunning)
        return;
    m_profile = m_profileThread->Report();
    // Cleared before UpdateDetails, which takes a null m_profileThread to mean that m_profile is
    // ready. The timer is only stopped, not destroyed, as this runs inside its timeout signal.
    m_profileThread.reset();
    tmrThreadCheckFinished->stop();
    UpdateDetails();
}

void ccBugReport::UpdateDetails()
{
    // Rebuilds the whole text from its sources every time, so callers may come in any order. With
    // neither a log nor the profile wanted, the area is empty.
    QStringList parts;
    if (!m_crashLog.isEmpty())
        parts << m_crashLog;
    if (chkIncludeProfile->Value())
        parts << (m_profileThread ? QStringLiteral("Gathering the system profile...") : m_profile);
    txtDetails->setPlainText(parts.join(QStringLiteral("\n\n")));
}

void ccBugReport::Close()
{
    // Each step checks for null, so the call works before ConfigureControls, before a first Send,
    // and a second time from the destructor.
    if (tmrThreadCheckFinished)
        tmrThreadCheckFinished->stop();
    if (m_profileThread)
        m_profileThread->KillVBK();
    m_profileThread.reset();
    if (sockReport)
        sockReport->CloseVBK();
}

Dictionary ccBugReport::FormFields() const
{
    Dictionary form;
    form.SetValue(QStringLiteral("name"), txtName->text());
    form.SetValue(QStringLiteral("email"), txtEmail->text());
    // isVisibleTo asks whether the field would show if the form did, so a hidden window does not
    // drop it, while HideFeatureFields does. It takes a non-const pointer, hence the cast.
    if (txtFeatureID->isVisibleTo(const_cast<ccBugReport*>(this)))
        form.SetValue(QStringLiteral("featureid"), txtFeatureID->text());
    form.SetValue(QStringLiteral("featurename"), txtFeatureName->text());
    form.SetValue(QStringLiteral("description"), txtReproducing->toPlainText());
    // Read from the widget and not from m_crashLog and m_profile, so what is posted is what is on
    // display.
    form.SetValue(QStringLiteral("details"), txtDetails->toPlainText());
    return form;
}

void ccBugReport::Send()
{
    const QString url = WebSite::URL(ReportPath());
    if (!WebSite::IsAllowed(url)) {
        SendFailed(QStringLiteral("The report can only be sent over a secure connection."));
        return;
    }
    // Created and connected once; connecting again at a second attempt would run each handler
    // twice for one reply.
    if (!sockReport) {
        sockReport = std::make_unique<HTTPSocketVBK>();
        connect(sockReport.get(), &HTTPSocketVBK::PageReceived, this,
            [this](const QString&, int status, const InternetHeaders&, const QByteArray& content) {
                PageReceived(status, content);
            });
        connect(sockReport.get(), &HTTPSocketVBK::Error, this, [this](int code) {
            // A name that cannot be resolved is how being offline shows.
            if (code == HTTPSocket::kNameResolutionError) {
                SendFailed(QStringLiteral("Cannot send the report without an internet connection.\n\n"
                                          "Please connect to the internet and try again."));
                return;
            }
            // Only the first line of the message is used, and a fixed sentence stands in when that
            // is empty.
            const QString reason = ErrorCodeHandler::GetSocketErrorMsg(code).section(QLatin1Char('\n'), 0, 0);
            SendFailed(reason.isEmpty() ? QStringLiteral("The connection closed before a reply came.") : reason);
        });
    }
    // Stays disabled until SendFailed enables it again, so a second click cannot post while a
    // request is under way.
    btnSend->setEnabled(false);
    sockReport->SetFormData(FormFields());
    sockReport->Post(url);
}

void ccBugReport::PageReceived(int httpStatus, const QByteArray& content)
{
    // Both conditions must hold: a status from 200 to 299 and a body that says success. A 200 page
    // without that word is reported as a failure.
    const std::optional<QString> ticket = httpStatus / 100 == 2 ? ticketFromReply(content) : std::nullopt;
    if (!ticket) {
        SendFailed(QStringLiteral("The server did not accept the report (HTTP status %1).").arg(httpStatus));
        return;
    }
    QString message = QStringLiteral("Thank you! Your report has been sent.");
    if (!ticket->isEmpty())
        message += QStringLiteral("\n\nYour ticket: ") + *ticket;
    CoreApplication::MsgBoxVBK(message, false, true, false, nullptr);
    // Comes last because the host's handler closes the window, and this form goes with it.
    if (Done)
        Done();
}

void ccBugReport::SendFailed(const QString& reason)
{
    btnSend->setEnabled(true);
    CoreApplication::MsgBoxVBK(
        QStringLiteral("The report could not be sent.\n\n") + reason, false, true, false, nullptr);
}
