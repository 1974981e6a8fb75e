// The date field's keys, presses, selection changes, typed digits and steps.
#include "ui/controls/DateFieldVBK.h"

#include "ui/controls/TextControlSupport.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace {

// The key codes the field answers.
constexpr int kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;
constexpr int kKeyTab = 9, kKeyReturn = 13, kKeyEnter = 3, kKeyEscape = 27;

// A date with the given year and month whose day is kept, limited to the last day of that month.
CivilDate withLimitedDay(const CivilDate& d, int year, int month)
{
    // From January 31 to February 2023 the day becomes 28. The day is limited before the date is
    // built, so no impossible date is formed.
    return CivilDate(year, month, std::min(d.Day(), CivilDate::DaysInMonth(year, month)), d.SecondOfDay());
}

} // namespace

void DateFieldVBK::keyPressEvent(QKeyEvent* e)
{
    // keyDown receives only the key's text, so Shift is remembered here for it. Qt reports
    // Shift+Tab as Backtab, which therefore counts as shifted.
    m_shiftDown = (e->modifiers() & Qt::ShiftModifier) || e->key() == Qt::Key_Backtab;
    if (e->matches(QKeySequence::Undo)) {
        EditUndoAction();
        e->accept();
        return;
    }
    if (TextControlSupport::IsCommandKey(e) && !e->matches(QKeySequence::Copy)) {
        // Command keys never edit the date's text (Cut, Paste, delete-to-end and the like).
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        if (!keyDown(TextControlSupport::KeyText(e))) {
            // focusNextPrevChild refuses to move the focus unless this flag is set; the rollback
            // limits that to this one call.
            QScopedValueRollback<bool> passing(m_passingTab, true);
            focusNextPrevChild(!m_shiftDown);
        }
        e->accept();
        return;
    }
    TextFieldUndo::keyPressEvent(e);
}

// Tab reaches the key handler first; the field moves the focus itself when it passes the key on.
bool DateFieldVBK::focusNextPrevChild(bool next)
{
    return m_passingTab ? TextFieldUndo::focusNextPrevChild(next) : false;
}

bool DateFieldVBK::keyDown(const QString& key)
{
    // True means the key ends here. False lets Tab leave the field, and hands Escape, Return and
    // Enter back to the caller.
    int code = key.isEmpty() ? -1 : key.at(0).unicode();
    const bool fromTab = code == kKeyTab;
    if (fromTab) {
        if (text().isEmpty())
            return false;
        // Tab walks the segments like the arrows. They differ at the ends: an arrow is swallowed
        // there, while Tab returns false and moves the focus on.
        code = m_shiftDown ? kKeyLeft : kKeyRight;
    }
    if (code == kKeyEscape || code == kKeyEnter || code == kKeyReturn)
        return false;
    if (m_lastFrameType < Year || m_lastFrameType > Day) {
        UpdateDateDisplay(None);
        return true;
    }
    const int place = placeOf(m_lastFrameType);
    switch (code) {
    case kKeyRight:
        if (place < 2) {
            UpdateDateDisplay(-2);
            return true;
        }
        return !fromTab;
    case kKeyLeft:
        if (place > 0) {
            UpdateDateDisplay(-3);
            return true;
        }
        return !fromTab;
    case kKeyUp:
        Up();
        return true;
    case kKeyDown:
        Down();
        return true;
    default:
        // Only ASCII digits edit the date; other characters are swallowed by the return below. The
        // date is tested here because typeDigit dereferences it unchecked.
        if (m_currentDate && key.size() == 1 && key.at(0) >= QLatin1Char('0') && key.at(0) <= QLatin1Char('9'))
            typeDigit(key.at(0).unicode() - '0');
        return true;
    }
}

bool DateFieldVBK::mouseDown(int x, int y)
{
    // The focus comes first, because UpdateDateDisplay selects a segment only while the field has
    // it.
    if (!HasFocus)
        setFocus(Qt::MouseFocusReason);
    UpdateDateDisplay(frameAt(cursorPositionAt(QPoint(x, y))));
    return true;
}

void DateFieldVBK::assignSelection(int start, int length)
{
    // SetSelection raises the signals that lead to selectionChanged; the flag stops it from
    // re-entering.
    QScopedValueRollback<bool> assigning(m_assigningSelection, true);
    SetSelection(start, length);
}

void DateFieldVBK::selectionChanged()
{
    if (m_assigningSelection)
        return;
    if (!HasFocus) {
        assignSelection(0, 0);
        m_lastFrameType = None;
        return;
    }
    // Any caret or partial selection grows to the whole segment at its start: in 3/14/2024 a caret
    // at 3 selects the 14.
    m_lastFrameType = frameAt(SelStart());
    const Segment s = segment(m_lastFrameType);
    if (SelStart() != s.start || SelLength() != s.length)
        assignSelection(s.start, s.length);
}

void DateFieldVBK::typeDigit(int digit)
{
    const QString s = GetSelectedText();
    CivilDate& d = *m_currentDate;
    const int frame = m_lastFrameType;
    if (frame == Year) {
        // The first two digits stay and the last two shift left: typing 5 on 2024 joins 20, 4 and
        // 5 into 2045.
        int candidate = (s.left(2) + s.right(1) + QString::number(digit)).toInt();
        if (candidate > 9999)
            candidate = digit;
        d = withLimitedDay(d, candidate, d.Month());
    } else {
        const int limit = frame == Day ? DaysInMonth(d) : 12;
        // The last digit shown is joined with the new one, and a result over the limit starts
        // afresh: month 1 then 2 gives 12, and a further 5 would give 25, so it becomes 5.
        int candidate = s.isEmpty() ? digit : (s.right(1) + QString::number(digit)).toInt();
        if (candidate > limit)
            candidate = digit;
        // Months and days start at 1, so typing 0 on 10 gives 1.
        if (candidate == 0)
            candidate = 1;
        d = frame == Day ? CivilDate(d.Year(), d.Month(), candidate, d.SecondOfDay())
                         : withLimitedDay(d, d.Year(), candidate);
    }
    // Selects the segment again, since the next digit is combined with the selected text.
    UpdateDateDisplay(frame);
    if (DateChanged)
        DateChanged();
}

void DateFieldVBK::Up()
{
    step(1);
}

void DateFieldVBK::Down()
{
    step(-1);
}

void DateFieldVBK::step(int delta)
{
    if (!m_currentDate || m_lastFrameType < Year || m_lastFrameType > Day)
        return;
    CivilDate& d = *m_currentDate;
    // Steps wrap within their own segment: December plus one is January of the same year, and day
    // 1 minus one is the last day of the same month.
    const auto wrap = [](int value, int low, int high) { return value > high ? low : value < low ? high : value; };
    switch (m_lastFrameType) {
    case Year:
        d = withLimitedDay(d, wrap(d.Year() + delta, 0, 9999), d.Month());
        break;
    case Month:
        d = withLimitedDay(d, d.Year(), wrap(d.Month() + delta, 1, 12));
        break;
    default:
        d = CivilDate(d.Year(), d.Month(), wrap(d.Day() + delta, 1, DaysInMonth(d)), d.SecondOfDay());
        break;
    }
    if (DateChanged)
        DateChanged();
    UpdateDateDisplay(m_lastFrameType);
}
