#pragma once
// Addresses of HTTP requests, read with the platform's own URL parser: libcurl's on the desktop,
// the browser's URL class in the web build. Main thread only.

#include <optional>
#include <string>

namespace engine::http_address {

/// The scheme of a well-formed address, lower case; or why it is not one.
struct Parsed {
    std::string scheme;
    std::string error;
};
Parsed Parse(const std::string& url);

/// The address without user name, password, query and fragment, for the log; nothing when it
/// can't be read.
std::optional<std::string> ForLog(const std::string& url);

/// Why a POST with these arguments can't be sent (a bad address or scheme, a content type with a
/// line break, a timeout that is not a positive number of seconds); empty when it can.
std::string PostArgumentsError(const std::string& url, const std::string& contentType,
                               double timeoutSeconds);

}  // namespace engine::http_address
