#include "foundation/ExtensionDatabase.h"

#include "foundation/UniversalExtension.h"
#include "platform/NumberText.h"

#include <QVariant>

namespace ExtensionDatabase {

QString StringValueVBK(const QSqlField& field)
{
    const QVariant value = field.value();
    if (field.isNull() || !value.isValid() || value.isNull())
        return {};
    // A text column may hold bytes of any encoding (a BLOB); they are made UTF-8 like any text from outside.
    const TaggedText text = value.typeId() == QMetaType::QByteArray
        ? TaggedText(value.toByteArray())
        : TaggedText::FromString(value.typeId() == QMetaType::QString ? value.toString() : NumberText::CStr(value));
    return UniversalExtension::EnsureUTF8EncodingVBK(text).ToString();
}

} // namespace ExtensionDatabase
