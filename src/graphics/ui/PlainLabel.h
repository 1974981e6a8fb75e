#pragma once

#include <QLabel>

// The program's label: its text is shown as it is, never read as markup. Labels show what servers send and the
// names of files, and QLabel's own default (Qt::AutoText) renders anything that looks like HTML: large or coloured
// text, local pictures.
class PlainLabel : public QLabel
{
public:
    explicit PlainLabel(QWidget* parent = nullptr)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
    }
    PlainLabel(const QString& text, QWidget* parent)
        : PlainLabel(parent)
    {
        setText(text);
    }
};
