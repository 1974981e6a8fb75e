#pragma once

#include "platform/CivilDate.h"
#include "ui/controls/TextFieldUndo.h"

#include <array>
#include <optional>

// A field that shows one date as three segments (day, month, year) in the system's short-date order, separator
// and leading zeros. One whole segment (or none) is selected; the date changes only through digits typed into the
// selected segment and through stepping it up or down. The field can hold no date (empty text).
class DateFieldVBK : public TextFieldUndo
{
    Q_OBJECT

public:
    // Segment codes.
    enum FrameType { None = 0, Year = 1, Month = 2, Day = 3 };

    explicit DateFieldVBK(QWidget* parent = nullptr);

    // Events raised to the owner (the base's own Open, TextChange, focus, key and press events are the field's).
    std::function<void()> Open;
    std::function<void()> DateChanged;

    std::optional<CivilDate> GetCurrentDate() const { return m_currentDate; }
    // Raises DateChanged on every call, also for the date already shown.
    void SetCurrentDate(const std::optional<CivilDate>& newDate);
    virtual void Up();
    virtual void Down();
    static int DaysInMonth(const CivilDate& theDate);

    bool MenuItemAction(const QString& name) override;

protected:
    bool EditSelectAllAction() override;
    bool EditUndoAction() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Segment
    {
        int start = 0;
        int length = 0;
    };

    void openField();
    void UpdateDateDisplay(int selectFrame);
    void readFormat();
    QString segmentText(int frame) const;
    QString GetSelectedText() const;
    int frameAt(int position) const;
    int placeOf(int frame) const;
    Segment segment(int frame) const;
    void assignSelection(int start, int length);
    bool dateFollowsText();

    bool keyDown(const QString& key);
    bool mouseDown(int x, int y);
    void selectionChanged();
    void typeDigit(int digit);
    void step(int delta);

    std::optional<CivilDate> m_currentDate;
    std::array<int, 3> m_formatDateOrder { 0, 0, 0 };
    QString m_formatDateSep;
    bool m_formatLeadingZeroDay = false;
    bool m_formatLeadingZeroMonth = false;
    std::array<Segment, 4> m_positions; // by frame type
    int m_lastFrameType = None;
    bool m_assigningSelection = false;
    bool m_shiftDown = false;
    bool m_passingTab = false;
};
