#pragma once

#include "platform/Convert.h"
#include "platform/NumberText.h"

#include <QLineEdit>

// A settings field's number: the number its text begins with, 0 for empty or non-numeric text.
inline qint32 FieldNumber(const QLineEdit* field)
{
    return Convert::DoubleToInt32(NumberText::Val(field->text()));
}
