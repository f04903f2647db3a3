/*
 * Ends an error text with a full stop, judging by its last byte.
 */
#include "vendrel/platform/Exception.h"

namespace vendrel::platform {

std::string ErrorDisplayText(const std::string& message)
{
    // Compared unsigned, so bytes from 0x80 up get the stop; '!' does not.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + '.';
    }
    return message;
}

} // namespace vendrel::platform
