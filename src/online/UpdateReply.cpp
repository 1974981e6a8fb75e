/*
 * Turns the XML answer to the version query into a record, then weighs it against the running and
 * the ignored version to choose the message and whether to offer the update.
 */
#include "online/UpdateReply.h"

#include "foundation/GlobalMethods.h"
#include "foundation/XMLExtension.h"

std::optional<UpdateReply> UpdateReply::Parse(const QByteArray& xml)
{
    const XMLData root = XMLExtension::AsXMLDataFromXMLStringVBK(QString::fromUtf8(xml), false);
    if (!root.Exists())
        return std::nullopt;
    const QString product = QString::fromLatin1(kProductElement);
    const XMLData node = root.GetElementName() == product ? root : root.GetXMLData(product);
    if (!node.Exists())
        return std::nullopt;
    UpdateReply reply;
    reply.version = node.GetRawString(QStringLiteral("version"), QString()).trimmed();
    // Without a version there is nothing to compare, so the whole reply counts as unreadable; the
    // other fields may stay empty.
    if (reply.version.isEmpty())
        return std::nullopt;
    reply.minimumSystemVersion = node.GetRawString(QStringLiteral("minimumSystemVersion"), QString()).trimmed();
    reply.downloadPath
        = node.GetRawString(QStringLiteral("linuxpath"), node.GetRawString(QStringLiteral("macpath"), QString()))
              .trimmed();
    reply.releaseNotes = node.GetRawString(QStringLiteral("releasenotes"), QString());
    return reply;
}

UpdateOutcome JudgeUpdateReply(
    const std::optional<UpdateReply>& reply, const QString& runningVersion, const QString& ignoredVersion, bool showAll)
{
    if (!reply)
        return { QStringLiteral("Error: The reply of the update server could not be read."), false };
    // An equal version ends here too: with 2.1 running, a reply naming 2.1 offers nothing.
    if (GlobalMethods::CompareVersions(reply->version, runningVersion) <= 0)
        return { QStringLiteral("No new software updates were available."), false };
    const QString available = QStringLiteral("Version %1 is available.").arg(reply->version);
    // Only the ignored version itself is held back; a later one is offered again.
    if (!showAll && GlobalMethods::CompareVersions(reply->version, ignoredVersion) == 0)
        return { available + QStringLiteral(" You chose to ignore it."), false };
    return { available, true };
}
