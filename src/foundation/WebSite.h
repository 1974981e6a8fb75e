#pragma once

#include "platform/Seam.h"

#include <QString>

// The maker's web site, a constant of the build (https). Tests point it at a server of their own on 127.0.0.1: unit
// tests through a ScopedWebSite, the built program through TARNWICK_TEST_WEBSITE, which it takes only when it
// names such a server (http or https on a loopback address, nothing after the port).
namespace WebSite {

// Scheme and host, without a trailing slash.
QString Address();
// The site followed by a path that starts with "/".
QString URL(const QString& path);
// Whether requests may go to this address: https, or plain http to this machine's loopback address only.
bool IsAllowed(const QString& url);

} // namespace WebSite

// Puts an address in place of the build's for the life of this object (tests).
class ScopedWebSite : Seam<QString>::Scoped
{
public:
    explicit ScopedWebSite(const QString& address);
};
