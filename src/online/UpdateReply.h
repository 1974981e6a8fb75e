#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The version-query reply: an XML document whose root, or a child of the root, is the element named after the
// product ("Tarnwick2"), holding "version", "minimumSystemVersion", "macpath", "winpath", "linuxpath" and
// "releasenotes".
struct UpdateReply
{
    QString version;
    QString minimumSystemVersion;
    QString downloadPath; // "linuxpath", else "macpath"
    QString releaseNotes;
    QString address; // where the reply came from: the release notes' relative links lead to the pages beside it

    static constexpr const char* kProductElement = "Tarnwick2";
    // Nothing for text that does not parse, lacks the product element or its version.
    static std::optional<UpdateReply> Parse(const QByteArray& xml);
};

// What a reply means for the running version.
struct UpdateOutcome
{
    QString message; // for "SoftwareUpdateLastMsg" and the message box
    bool offerUpdate = false; // open the update-available window
};

// `ignoredVersion`: the version the user chose to ignore; offered again only when `showAll`.
UpdateOutcome JudgeUpdateReply(const std::optional<UpdateReply>& reply, const QString& runningVersion,
    const QString& ignoredVersion, bool showAll);
