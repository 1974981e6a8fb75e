#pragma once

#include <QString>

#include <functional>

// Hands an address to the user's web browser (or a file address to its application), never through a shell.
// Tests put in an opener of their own so no browser is ever launched.
using URLOpener = std::function<void(const QString& url)>;

void ShowURL(const QString& url);
// Replaces the opener; returns the previous one. An empty one restores the desktop's.
URLOpener SetShowURLOpener(URLOpener opener);
