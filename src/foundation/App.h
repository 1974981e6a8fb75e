#pragma once

#include <QString>

// What the foundation library needs of the application object.
namespace App {

// The application's short version text ("2.0.0").
inline QString ShortVersion()
{
    return QStringLiteral(TARNWICK_VERSION);
}

// The name of the application bundle.
inline QString BundleName()
{
    return QStringLiteral("Tarnwick 2");
}

} // namespace App
