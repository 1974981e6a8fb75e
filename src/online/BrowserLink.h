#pragma once

#include <QUrl>

#include <functional>

// Hands a web address to the user's browser. Only http and https addresses are opened; anything else that a page
// from the network links to (files, scripts, other schemes) is ignored.
namespace BrowserLink {

// Whether the address was handed over.
bool Open(const QUrl& url);

using Opener = std::function<void(const QUrl&)>;
// Replaces the browser (tests); returns the previous one. Empty restores the desktop's.
Opener SetOpener(Opener opener);

} // namespace BrowserLink
