#pragma once

#include "foundation/CoreFoundationExtension.h"
#include "job/TWSettings.h"
#include "platform/Dictionary.h"
#include "platform/PlistFile.h"

#include <QFile>

#include <cstdio>
#include <optional>

namespace BenchPreset {

// A preset from a property list whose root dictionary is a preset's dictionary form (missing keys take their
// defaults); the defaults for an empty path; nullopt, with the reason on stderr, for a file that is no preset.
inline std::optional<TWSettings> Read(const QString& path)
{
    if (path.isEmpty())
        return TWSettings();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s cannot be read\n", qPrintable(path));
        return std::nullopt;
    }
    QString reason;
    const std::optional<PlistValue> root = PlistFile::Parse(file.readAll(), &reason);
    if (!root || root->GetKind() != PlistValue::Kind::Dictionary) {
        std::fprintf(stderr, "%s is no preset (%s)\n", qPrintable(path), qPrintable(reason));
        return std::nullopt;
    }
    return TWSettings(CoreFoundationExtension::ValueAsFwVBK(*root).value<Dictionary>());
}

} // namespace BenchPreset
