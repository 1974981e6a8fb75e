/*
 * Builds the About window and fills in its texts at construction. Labels are created and placed
 * first, then given their texts, then fitted, and the link is coloured last. Clicks on the link
 * arrive through an event filter, and Escape through the window's key handler.
 */
#include "shell/wndAbout.h"

#include "foundation/App.h"
#include "foundation/GlobalLocalization.h"
#include "graphics/ui/PlainLabel.h"
#include "platform/ShowURL.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/controls/FormFont.h"

#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>

namespace {

// The form's sizes are in points of the design, one logical pixel each, as SetFormFont takes them.
QLabel* label(
    QWidget* parent, QRect geometry, const char* font, int size, bool bold, bool multiLine, bool underline = false)
{
    auto* text = new PlainLabel(parent);
    text->setGeometry(geometry);
    SetFormFont(text, QString::fromLatin1(font), size, bold, underline);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setWordWrap(multiLine);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return text;
}

} // namespace

QString wndAbout::kLocal_Version()
{
    // The third argument tells translations of the same text apart. Translations are found by
    // context, text and this string together, so changing one of them loses the existing
    // translation.
    return QCoreApplication::translate("wndAbout", "Version ^0", "wndAbout.kLocal_Version");
}

QString wndAbout::CopyrightTemplate()
{
    return QStringLiteral("Copyright \u00A9 ^0 Velbrook Software. All rights reserved.");
}

QString wndAbout::CompanyUrl()
{
    // QStringLiteral needs a string literal, so the macro must expand to one and not to a
    // variable.
    return QStringLiteral(TARNWICK_WEBSITE);
}

wndAbout::wndAbout()
    : WindowVBK(WindowRegistry::Document)
{
    // The window deletes itself on closing, so it must be created with new, and a plain pointer to
    // it is stale afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    // CustomizeWindowHint drops the default title bar buttons, leaving the close button that is
    // named here.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(284, 226);

    cvsAppIcon = new ApplicationIconCanvas(this);
    cvsAppIcon->setGeometry(110, 8, 64, 64);
    lblAppName = label(this, QRect(24, 80, 236, 18), "System", 14, true, false);
    lblAppVersion = label(this, QRect(24, 107, 236, 13), "SmallSystem", 10, false, false);
    lblAppInfo = label(this, QRect(24, 141, 236, 42), "SmallSystem", 0, false, true);
    lblCopyright = label(this, QRect(24, 193, 236, 26), "SmallSystem", 10, false, true);
    lblCompanyUrl = label(this, QRect(24, 125, 236, 13), "SmallSystem", 10, true, false, true);
    // QLabel has no signal for a plain click, so eventFilter watches for the press.
    lblCompanyUrl->installEventFilter(this);
    cvsAppIcon->open();

    // The texts are set once: a window left open over New Year keeps the year it was opened in.
    const QDate today = QDate::currentDate();
    IncludeInWindowMenu = false;
    lblAppVersion->setText(GlobalLocalization::LocalizeVBK(kLocal_Version(), App::ShortVersion()));
    lblAppName->setText(QStringLiteral("Tarnwick 2"));
    lblCopyright->setText(GlobalLocalization::LocalizeVBK(CopyrightTemplate(), QString::number(today.year())));
    lblAppInfo->setText(QStringLiteral(
        "Batch perform a variety of operations to images such as tinting, scaling, rotating, and more!"));
    lblCompanyUrl->setText(CompanyUrl());
    // Must follow the setText calls above; a text changed later would need fitting again.
    for (QLabel* text : { lblAppName, lblAppVersion, lblAppInfo, lblCopyright, lblCompanyUrl })
        FitLabelToText(text);
    // The palette is copied, changed in one role and set back, which keeps the label's other
    // colours.
    QPalette blue = lblCompanyUrl->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    lblCompanyUrl->setPalette(blue);
}

void wndAbout::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // With WA_DeleteOnClose set, Qt defers the deletion to the event loop, so the object is
        // still valid for the lines after this.
        close();
        event->accept();
        return;
    }
    WindowVBK::keyPressEvent(event);
}

bool wndAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the press of any mouse button, without waiting for the release. The press is not
    // swallowed here; the base class decides whether it goes on to the label.
    if (watched == lblCompanyUrl && event->type() == QEvent::MouseButtonPress)
        ShowURL(CompanyUrl());
    return WindowVBK::eventFilter(watched, event);
}
