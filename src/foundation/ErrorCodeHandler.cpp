/*
 * Turns a socket error code into a message for the user by a single switch, in which each branch
 * returns its finished text, so no state is kept and nothing falls through to another message.
 */
#include "foundation/ErrorCodeHandler.h"

#include "platform/LineEndings.h"

namespace ErrorCodeHandler {

QString GetSocketErrorMsg(int code)
{
    // The first line end closes the heading and the second leaves an empty line before the
    // explanation.
    const QString paragraph = LineEndings::EndOfLine() + LineEndings::EndOfLine();
    switch (code) {
    case 100:
        return "OpenDriverError (Code 100)" + paragraph
            + "There was an error opening and initializing the socket driver. Either Open Transport (on the "
              "Macintosh), or WinSock (on Windows) is not installed, or the version is too early.";
    // The empty text lets a caller tell "nothing to report" from an unknown code, which does get a
    // message.
    case 101:
    case 102:
    case 104:
        return {};
    case 103:
        return "NameResolutionError (Code 103)" + paragraph
            + "Unable to resolve the address that was specified. A prime example of this would be a mistyped IP "
              "address, or a domain name of an unknown or unreachable host. This could be casued by a lack of an "
              "Internet connection if trying to connect to a web site.";
    case 105:
        return "AddressInUseError (Code 105)" + paragraph
            + "Cannot use the socket to connect on the port specified, because that port is already in use by "
              "another application.";
    case 106:
        return "InvalidStateError (Code 106)" + paragraph
            + "The socket is not in the proper state to perform the requested option.";
    // One code covers several causes, so the text lists them all; 65,535 is the largest number a
    // 16-bit port can hold.
    case 107:
        return "InvalidPortError (Code 107)" + paragraph
            + "The port specified for the socket to be used is invalid. This could mean that the port number is less "
              "than 0, or greater than 65,535. It could also mean that you do not have enough privileges to bind to "
              "that port. This happens under Mac OS X and Linux if you are not running as root and try to bind to a "
              "port below 1024. You can only bind to ports less than 1024 if you have root privileges. A normal "
              "'Admin' user does not have root privileges.";
    // The separator is used twice here, so the advice to the user stands as a third paragraph.
    case 108:
        return "OutOfMemoryError (Code 108)" + paragraph
            + "The application no longer has sufficient memory to use the socket requested." + paragraph
            + "Please quit other applications to free up system memory and then try again.";
    // From here on the headings are plain sentences without the code number, so a caller that
    // needs the number has to keep it itself.
    case 120:
        return "The server gave no answer in time." + paragraph
            + "The connection may be slow or the server busy. Please try again later.";
    case 121:
        return "The server's reply was too large." + paragraph
            + "A reply beyond the size the program reads is not taken.";
    case 122:
        return "The server's identity could not be verified." + paragraph
            + "The secure connection failed: the server's certificate is not valid for its address, or something "
              "between this computer and the server interfered with the connection.";
    case 124:
        return "The server answered with a redirect that is not followed." + paragraph
            + "A redirect to an address that is not secure, or one of too many, is not followed.";
    // Takes every value not listed, including 0, negative numbers and gaps such as 123, which
    // gives "Unknown Socket Error", an empty line and "Code: 123".
    default:
        return "Unknown Socket Error" + paragraph + "Code: " + QString::number(code);
    }
}

} // namespace ErrorCodeHandler
