#pragma once

#include "platform/FolderItem.h"

#include <QString>

// One-line bookmark texts that find a file again after a rename within its folder and after a relaunch:
//
//   <URL path of the file> "_bookmark:" <kind, two hex digits> <Base64 of the data, one line>
//
// Kind 02 carries the file's save info (path, device and inode; see FolderItem::GetSaveInfo). Kind 01 would carry a
// security-scoped system bookmark; this system has none, so the gate below is off, kind 01 is never written and a
// kind 01 text falls back to its URL path. A text without "_bookmark:" is a plain URL path.
namespace SandboxVBK {

inline const QString kSeparator = QStringLiteral("_bookmark:");

// Always a text for a file (a missing file included); throws NilObjectException for a nil file.
QString CreateBookmarkDataVBK(const FolderItem& file);
// The file the text designates: the data's file when they give one, else the file of the URL path; nil only when
// neither gives a file item.
FolderItem RestoreFileFromBookmarkData(const QString& text);

// Whether security-scoped bookmarks are used: only from system version 10.7.3 on (never on this system).
bool useSecutiryScopedBookmarks();

// The most recent failure of either operation; cleared by every CreateBookmarkDataVBK.
QString lastError();

} // namespace SandboxVBK
