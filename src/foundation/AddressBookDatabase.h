#pragma once

#include "platform/FolderItem.h"

#include <QString>

// Reads the user's own card of an address-book database file (SQLite: the cards in ZABCDRECORD, the user's own
// marked by ZSOURCEWHERECONTACTISME = 1, their addresses in ZABCDEMAILADDRESS). The file is opened read-only, never
// created or changed, and only for the duration of one call. Any thread.
namespace AddressBookDatabase {

// The name of the first own card that has one: the organisation of a card shown as an organisation
// (ZDISPLAYFLAGS = 1), else first and last name joined by a space (either alone when the other is empty). Empty
// when the file cannot be read or no card has a name.
QString OwnName(const FolderItem& databaseFile);
// The first non-empty e-mail address of the own cards, in card order; empty when there is none.
QString OwnEMail(const FolderItem& databaseFile);

} // namespace AddressBookDatabase
