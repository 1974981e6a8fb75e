#pragma once

#include <QString>

// Socket error codes in words, for the user.
namespace ErrorCodeHandler {

// A heading, two line ends and an explanation; the empty text for the codes that need no message (101, 102, 104).
QString GetSocketErrorMsg(int code);

} // namespace ErrorCodeHandler
