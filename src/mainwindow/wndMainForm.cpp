/*
 * Creates and places the main window's controls. CreateControls prepares the lock keeper and then
 * runs the creation groups; the small factory methods below give controls of a kind their shared
 * look and starting values. Each factory goes through make and adopt, which name the control and
 * hand its rectangle to the locks. Members of control arrays are also stored by index, and the
 * public accessors check that index before returning a control.
 */
#include "mainwindow/wndMainForm.h"

#include "graphics/Graphics.h"
#include "graphics/ui/PlainLabel.h"
#include "platform/Exceptions.h"
#include "ui/controls/CanvasVBK.h"
#include "ui/controls/CustomBevelButtonVBK.h"
#include "ui/controls/FormFont.h"
#include "ui/controls/ModernSidebarButtonVBK.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/controls/ToolbandVBK.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStackedWidget>

namespace {

// Throws both for an index outside the array and for a slot that was never filled, so a caller
// never receives null. With the 35 slots of lblInfo, 34 is the last index that can succeed and 35
// throws.
template <class T, std::size_t N> T* member(const std::array<T*, N>& members, int index, const char* name)
{
    if (index < 0 || index >= int(N) || !members[std::size_t(index)])
        throw OutOfBoundsException(QStringLiteral("%1 has no member %2").arg(QLatin1String(name)).arg(index));
    return members[std::size_t(index)];
}

// Replaces the shared name given by adopt with a distinct one, such as "lblInfo_7", and keeps the
// index as a property so it can be read back from the control.
void nameMember(QWidget* control, const char* name, int index)
{
    control->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
    control->setProperty("memberIndex", index);
}

} // namespace

QRadioButton* wndMainForm::radTransparencyMode(int index) const
{
    return member(m_radTransparencyMode, index, "radTransparencyMode");
}

QLabel* wndMainForm::lblInfo(int index) const
{
    return member(m_lblInfo, index, "lblInfo");
}

QFrame* wndMainForm::sepMain(int index) const
{
    return member(m_sepMain, index, "sepMain");
}

AlertCanvas* wndMainForm::cvsAlert(int index) const
{
    return member(m_cvsAlert, index, "cvsAlert");
}

// Returns a copy of the pointers, all null before CreateControls has run.
std::array<CustomBevelButtonVBK*, 6> wndMainForm::PageButtons() const
{
    return { m_cvsPageLayout, m_cvsPageFormat, m_cvsPageCrop, m_cvsPageColor, m_cvsPageEffects, m_cvsPageOther };
}

// Meant to run once. The content pointer and the locks come first because the factories use both,
// and the keyboard order comes last, when the controls it arranges exist.
void wndMainForm::CreateControls(QWidget* content)
{
    m_content = content;
    m_locks = new ControlLocks(content);
    // The origin is (0, 0) here because the content area's coordinates are the window coordinates;
    // pages are added with their own offset.
    m_locks->AddContainer(content, QPoint(0, 0), QSize(650, 600));
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
    _CreateControls4();
    SetKeyboardOrder();
}

QWidget* wndMainForm::adopt(QWidget* control, const char* name, const QRect& windowRect, int locks)
{
    control->setObjectName(QLatin1String(name));
    // The cast also succeeds for classes derived from CanvasVBK, so those lose the keyboard focus
    // too.
    if (qobject_cast<CanvasVBK*>(control))
        control->setFocusPolicy(Qt::NoFocus);
    m_locks->Place(control, windowRect, locks);
    return control;
}

// The index is not checked, and the result is null until the page panel has been made.
QWidget* wndMainForm::page(int index) const
{
    return m_pages[std::size_t(index)];
}

QWidget* wndMainForm::formatPage(int index) const
{
    return m_formatPages[std::size_t(index)];
}

// Captions and value texts on the pages: black System text, one line.
QLabel* wndMainForm::label(QWidget* parent, const char* name, const QRect& r, const QString& text, Qt::Alignment align)
{
    auto* l = make<PlainLabel>(parent, name, r, ControlLocks::L | ControlLocks::T);
    l->setText(text);
    l->setAlignment(align | Qt::AlignVCenter);
    // A widget's palette can only be read in place, so a copy is changed and set back.
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(palette);
    return l;
}

// The member must be 0 to 34 and used once: a repeated index would replace the stored pointer
// while the earlier label stays on the page.
QLabel* wndMainForm::info(int member, QWidget* parent, const QRect& r, const QString& text, Qt::Alignment align)
{
    QLabel* l = label(parent, "lblInfo", r, text, align);
    nameMember(l, "lblInfo", member);
    m_lblInfo[std::size_t(member)] = l;
    return l;
}

QCheckBox* wndMainForm::check(QWidget* parent, const char* name, const QRect& r, const QString& caption)
{
    auto* c = make<QCheckBox>(parent, name, r, ControlLocks::L | ControlLocks::T);
    c->setText(caption);
    return c;
}

QSlider* wndMainForm::slider(QWidget* parent, const char* name, const QRect& r, int maximum, int value, bool liveScroll)
{
    auto* s = make<QSlider>(parent, name, r, ControlLocks::L | ControlLocks::T);
    s->setOrientation(Qt::Horizontal);
    // The range has to be set before the value. A new slider runs from 0 to 99 and clamps what it
    // is given, so a value of 100 set first would end up as 99.
    s->setRange(0, maximum);
    s->setSingleStep(1);
    s->setPageStep(20);
    s->setTickPosition(QSlider::NoTicks);
    // Without tracking, valueChanged is held back during a drag until the handle is released.
    s->setTracking(liveScroll);
    s->setValue(value);
    return s;
}

// digits > 0: the field takes at most that many digits and nothing else.
TextFieldUndo* wndMainForm::field(QWidget* parent, const char* name, const QRect& r, int digits)
{
    auto* f = make<TextFieldUndo>(parent, name, r, ControlLocks::L | ControlLocks::T);
    if (digits > 0) {
        f->setMaxLength(digits);
        // With digits = 4 the pattern is \d{0,4}: "1234" passes, "12a" and "-5" are refused, and
        // an empty field is allowed, so readers must expect no number. The field owns the
        // validator.
        f->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), f));
    }
    return f;
}

PopupMenuVBK* wndMainForm::popup(QWidget* parent, const char* name, const QRect& r)
{
    return make<PopupMenuVBK>(parent, name, r, ControlLocks::L | ControlLocks::T);
}

QFrame* wndMainForm::separator(int member, QWidget* parent, int top)
{
    // Only the height varies; each line runs from x = 216 to 216 + 414 = 630, which leaves 20
    // points to the right at the design width.
    auto* line = make<QFrame>(parent, "sepMain", QRect(216, top, 414, 2), ControlLocks::L | ControlLocks::T);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    nameMember(line, "sepMain", member);
    m_sepMain[std::size_t(member)] = line;
    return line;
}

QRadioButton* wndMainForm::radio(int member, const QRect& r, const QString& caption)
{
    // All the radio buttons share page 5 as parent, and Qt keeps sibling radio buttons exclusive,
    // so no button group is needed.
    auto* button = make<QRadioButton>(page(5), "radTransparencyMode", r, ControlLocks::L | ControlLocks::T);
    button->setText(caption);
    nameMember(button, "radTransparencyMode", member);
    m_radTransparencyMode[std::size_t(member)] = button;
    return button;
}

CustomBevelButtonVBK* wndMainForm::pageButton(const char* name, int left, int width, const QString& caption, bool last)
{
    auto* button
        = make<CustomBevelButtonVBK>(m_content, name, QRect(left, 300, width, 24), ControlLocks::R | ControlLocks::B);
    button->Caption(caption);
    button->HasBottomBorder(true);
    button->HasTopBorder(false);
    button->HasLeftBorder(false);
    // The right border serves as the divider to the next button, so the last one goes without.
    button->HasRightBorder(!last);
    button->Value(false);
    return button;
}

// A band of the bottom bar, plain: no caption, black texts. A text size other than 0 comes first, as the band
// measures its caption with it.
ToolbandVBK* wndMainForm::band(const char* name, const QRect& r, double textSize)
{
    auto* b = make<ToolbandVBK>(m_content, name, r, ControlLocks::R | ControlLocks::B);
    if (textSize > 0)
        b->TextSize(textSize);
    b->EraseBackground = false;
    b->Caption(QString());
    b->DrawTextBevel(false);
    b->TextFont(QString());
    b->TextColor(Color(0x000000));
    b->TextColorBevel(Color(0x000000));
    b->TextColorDisabled(Color(0x000000));
    b->BoxOffset(2);
    return b;
}

ModernSidebarButtonVBK* wndMainForm::sidebarButton(const char* name, const QRect& r, int locks)
{
    auto* b = make<ModernSidebarButtonVBK>(m_content, name, r, locks);
    b->Caption(QString());
    b->DrawTextBevel(false);
    b->BoxOffset(1);
    return b;
}

// The captions of the dark bar: light grey small text on the bar.
QLabel* wndMainForm::darkBarLabel(const char* name, const QRect& r, const QString& text, Qt::Alignment align, int locks)
{
    // The dark bar must exist by now; with a null parent the label would become a window of its
    // own.
    auto* l = make<PlainLabel>(m_cvsBlackToolbar, name, r, locks);
    l->setText(text);
    l->setAlignment(align | Qt::AlignVCenter);
    SetFormFont(l, QStringLiteral("SmallSystem"));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, QColor(0xE5, 0xE5, 0xE5));
    l->setPalette(palette);
    return l;
}

// A page panel whose pages hold controls placed by window coordinates; page 0 is shown.
QStackedWidget* wndMainForm::pagePanel(
    QWidget* parent, const char* name, const QRect& r, int locks, std::size_t count, QWidget** pages)
{
    // Writes count pointers through pages, so the caller's array must have at least that many
    // places.
    auto* panel = make<QStackedWidget>(parent, name, r, locks);
    for (std::size_t i = 0; i < count; ++i) {
        pages[i] = new QWidget(panel);
        pages[i]->setObjectName(QStringLiteral("%1_page%2").arg(QLatin1String(name)).arg(i));
        // Gives the page its design size at once, as the panel would otherwise size it only when
        // its layout runs.
        pages[i]->resize(r.size());
        panel->addWidget(pages[i]);
        // The panel's top left corner is the page's offset: on a panel starting at x = 200, a
        // control given x = 216 belongs at 16 within the page.
        m_locks->AddContainer(pages[i], r.topLeft(), r.size());
    }
    panel->setCurrentIndex(0);
    return panel;
}
