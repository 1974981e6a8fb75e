/*
 * Percent-codes text by way of its UTF-8 bytes.
 */
#include "platform/URLCoding.h"

#include <QByteArray>
#include <QStringDecoder>

namespace URLCoding {

QString EncodingToURLMBS(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

QString DecodingFromURLMBS(const QString& text)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    QStringDecoder utf8(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Storing a QString runs the decoding now, which hasError() depends on. "%E9" is an incomplete
    // sequence, so it comes back as Latin-1 U+00E9.
    QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
}

} // namespace URLCoding
