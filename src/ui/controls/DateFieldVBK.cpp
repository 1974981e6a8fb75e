/*
 * Keeps an optional date and shows it as three text segments. UpdateDateDisplay is the centre: it
 * rereads the system format, rebuilds the text, records the start and length of each segment and
 * selects the requested one. Clicks, keys and selection changes rely on those positions and on
 * m_lastFrameType. Undo runs the other way, from the restored text back to the date.
 * m_assigningSelection marks the field's own changes, so that the selection handler ignores them.
 */
#include "ui/controls/DateFieldVBK.h"

#include "platform/ShortDateFormat.h"

#include <QScopedValueRollback>

DateFieldVBK::DateFieldVBK(QWidget* parent)
    : TextFieldUndo(parent)
{
    // The qualified names matter: this class declares its own Open, which hides the base's and
    // belongs to the owner. openField calls it once the field is set up.
    TextFieldUndo::Open = [this] { openField(); };
    TextFieldUndo::TextChange = [] {};
    TextFieldUndo::GotFocus = [this] { UpdateDateDisplay(-1); };
    TextFieldUndo::LostFocus = [this] { UpdateDateDisplay(None); };
    TextFieldUndo::KeyDown = [this](const QString& key) { return keyDown(key); };
    TextFieldUndo::MouseDown = [this](int x, int y) { return mouseDown(x, y); };
    // Both signals are needed, since a caret can move without any selection changing.
    connect(this, &QLineEdit::selectionChanged, this, [this] { selectionChanged(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { selectionChanged(); });
    // Text never comes in except through digits: no dropped text, no contextual Cut or Paste.
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void DateFieldVBK::openField()
{
    m_currentDate = CivilDate();
    setReadOnly(false);
    setAlignment(Qt::AlignRight);
    UpdateDateDisplay(None);
    // Undo never goes back to the text the field had before it showed a date.
    ResetHistory();
    if (Open)
        Open();
}

void DateFieldVBK::SetCurrentDate(const std::optional<CivilDate>& newDate)
{
    m_currentDate = newDate;
    // The owner is told before the text is rebuilt. If the handler sets another date, the display
    // below shows that one, because it reads m_currentDate afterwards.
    if (DateChanged)
        DateChanged();
    UpdateDateDisplay(m_lastFrameType);
}

int DateFieldVBK::DaysInMonth(const CivilDate& theDate)
{
    return CivilDate::DaysInMonth(theDate.Year(), theDate.Month());
}

// Display ---------------------------------------------------------------------------------------------------------

void DateFieldVBK::readFormat()
{
    const ShortDateFormat f = ShortDateFormat::System();
    if (f.ok && f.DateOrder.size() == 3) {
        m_formatDateSep = f.DateSeparator;
        m_formatLeadingZeroDay = f.ShowLeadingZeroForDay;
        m_formatLeadingZeroMonth = f.ShowLeadingZeroForMonth;
        for (int i = 0; i < 3; ++i) {
            // An order of "ymd" becomes { Year, Month, Day }. An unknown letter leaves its place
            // as it was.
            const QChar c = f.DateOrder.at(i).toLower();
            if (c == QLatin1Char('y'))
                m_formatDateOrder[i] = Year;
            else if (c == QLatin1Char('m'))
                m_formatDateOrder[i] = Month;
            else if (c == QLatin1Char('d'))
                m_formatDateOrder[i] = Day;
        }
        return;
    }
    m_formatDateSep = QStringLiteral("/");
    m_formatLeadingZeroDay = false;
    m_formatLeadingZeroMonth = false;
    m_formatDateOrder = { Month, Day, Year };
}

QString DateFieldVBK::segmentText(int frame) const
{
    switch (frame) {
    case Year:
        // The year is padded to four digits, so 33 shows as 0033; typeDigit takes its digits from
        // this text.
        return QStringLiteral("%1").arg(m_currentDate->Year(), 4, 10, QLatin1Char('0'));
    case Month:
        return QStringLiteral("%1").arg(m_currentDate->Month(), m_formatLeadingZeroMonth ? 2 : 1, 10, QLatin1Char('0'));
    case Day:
        return QStringLiteral("%1").arg(m_currentDate->Day(), m_formatLeadingZeroDay ? 2 : 1, 10, QLatin1Char('0'));
    default:
        return {};
    }
}

void DateFieldVBK::UpdateDateDisplay(int selectFrame)
{
    // Setting the text and the selection raises signals. Without the flag, selectionChanged would
    // look up segments while their positions are being rebuilt.
    QScopedValueRollback<bool> assigning(m_assigningSelection, true);
    if (!m_currentDate) {
        setText(QString());
        return;
    }
    // Must come before segmentText, which uses the leading-zero settings. Reading it on each
    // update also picks up a changed system format.
    readFormat();
    QStringList texts;
    int offset = 0;
    for (int i = 0; i < 3; ++i) {
        const int frame = m_formatDateOrder[i];
        const QString t = segmentText(frame);
        if (frame != None)
            m_positions[frame] = { offset, int(t.size()) };
        texts << t;
        // For 3/14/2024 in month, day, year order the positions are month 0 length 1, day 2 length
        // 2 and year 5 length 4.
        offset += int(t.size()) + (i < 2 ? int(m_formatDateSep.size()) : 0);
    }
    setText(texts.join(m_formatDateSep));

    // Codes from 0 up name a segment; -1 asks for the first place, -2 for the one after the last
    // selected segment and -3 for the one before it. Stepping past either end selects none.
    int resolved = selectFrame;
    if (selectFrame == -1) {
        resolved = m_formatDateOrder[0];
    } else if (selectFrame == -2 || selectFrame == -3) {
        const int place = placeOf(m_lastFrameType) + (selectFrame == -2 ? 1 : -1);
        resolved = place >= 0 && place < 3 ? m_formatDateOrder[place] : None;
    }
    // Without the focus no segment stays selected, and the last one is forgotten.
    if (HasFocus) {
        const Segment s = segment(resolved);
        SetSelection(s.start, s.length);
        m_lastFrameType = resolved;
    } else {
        SetSelection(0, 0);
        m_lastFrameType = None;
    }
}

DateFieldVBK::Segment DateFieldVBK::segment(int frame) const
{
    // None yields an empty segment at 0, which clears the selection when it is applied.
    return frame >= Year && frame <= Day ? m_positions[frame] : Segment {};
}

int DateFieldVBK::placeOf(int frame) const
{
    for (int i = 0; i < 3; ++i)
        if (m_formatDateOrder[i] == frame)
            return i;
    return -1;
}

int DateFieldVBK::frameAt(int position) const
{
    for (int frame : { Day, Month, Year }) {
        const Segment s = m_positions[frame];
        // The end is inclusive, so a caret just behind a segment still belongs to it: in 3/14/2024
        // position 1 is the month and position 2 the day.
        if (s.start <= position && position <= s.start + s.length)
            return frame;
    }
    return None;
}

QString DateFieldVBK::GetSelectedText() const
{
    return text().mid(SelStart(), SelLength());
}

// Edit menu ---------------------------------------------------------------------------------------------------------

bool DateFieldVBK::MenuItemAction(const QString& name)
{
    using namespace EditMenuItems;
    // Reported as handled without doing anything, so these commands do not reach the base class.
    if (name == EditCut || name == EditPaste || name == EditClear)
        return true;
    return TextFieldUndo::MenuItemAction(name);
}

bool DateFieldVBK::EditSelectAllAction()
{
    // Selecting everything would break the rule that at most one segment is selected.
    return true;
}

bool DateFieldVBK::EditUndoAction()
{
    // Kept across the base's undo, so that the same segment can be selected again afterwards.
    const int frame = m_lastFrameType;
    {
        QScopedValueRollback<bool> assigning(m_assigningSelection, true);
        TextFieldUndo::EditUndoAction();
    }
    m_lastFrameType = frame;
    if (dateFollowsText() && DateChanged)
        DateChanged();
    // The text always shows the date the owner reads.
    UpdateDateDisplay(m_lastFrameType);
    return true;
}

// Takes the date (or no date) from an earlier text that Undo put back; false when nothing changes or the text
// holds no whole date.
bool DateFieldVBK::dateFollowsText()
{
    std::optional<CivilDate> restored;
    if (!text().isEmpty()) {
        const QStringList parts = text().split(m_formatDateSep);
        if (m_formatDateSep.isEmpty() || parts.size() != 3)
            return false;
        int value[4] = { -1, -1, -1, -1 };
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const int n = parts.at(i).toInt(&ok);
            if (!ok || m_formatDateOrder[i] == None)
                return false;
            // Stored by segment code, not by place, so the range checks below do not depend on the
            // order.
            value[m_formatDateOrder[i]] = n;
        }
        // The month is checked before DaysInMonth is asked about it; 2/30 fails on the day.
        if (value[Year] < 0 || value[Year] > 9999 || value[Month] < 1 || value[Month] > 12 || value[Day] < 1
            || value[Day] > CivilDate::DaysInMonth(value[Year], value[Month]))
            return false;
        // The text holds no time, so the time of day is carried over from the current date, or is
        // 0 if there is none.
        restored = CivilDate(value[Year], value[Month], value[Day], m_currentDate ? m_currentDate->SecondOfDay() : 0);
    }
    if (restored == m_currentDate)
        return false;
    m_currentDate = restored;
    return true;
}
