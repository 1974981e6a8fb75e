#pragma once

#include <QWidget>

class ListboxBase;

// The column heading bar above a list's rows: each column's heading, the sort triangle in the sorted column, and a
// click that sorts by the clicked column (again on the sorted one flips its direction).
class ListHeadingBar : public QWidget
{
public:
    explicit ListHeadingBar(ListboxBase& list);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ListboxBase& m_list;
};
