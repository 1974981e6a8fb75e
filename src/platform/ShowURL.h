#pragma once

#include "platform/Seam.h"

#include <QString>

#include <functional>

// The program's one way of opening a link: every address, from our own menus or from a page, a reply or a field,
// goes through here. Only web addresses (http and https, with a host), mail addresses (mailto) and the program's own
// shipped pages (file addresses inside its Resources folder) are handed on; anything else (other files, other
// schemes) is refused, and the person is told so. Never through a shell. An opener answers whether the address could
// be opened.
using URLOpener = std::function<bool(const QString& url)>;

// Whether the address was handed to the browser. One that passed the check but could not be opened (no browser) is
// told to the person, with the address so that it can be copied.
bool ShowURL(const QString& url);

// Puts in what the address is handed to once it has passed the check, in place of the desktop's, for the life of
// this object (tests, so that no browser is ever launched).
class ScopedURLOpener : Seam<URLOpener>::Scoped
{
public:
    explicit ScopedURLOpener(URLOpener opener);
};
