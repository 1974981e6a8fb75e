#pragma once

#include <QSqlField>
#include <QString>

// Database fields as text.
namespace ExtensionDatabase {

// The field's value as UTF-8 text; the empty text for a null value or one without a text form.
QString StringValueVBK(const QSqlField& field);

} // namespace ExtensionDatabase
