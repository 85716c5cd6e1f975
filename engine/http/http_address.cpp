/*
 * Checks the arguments of a POST and returns the first problem as text, in the order address,
 * scheme, content type, timeout.
 */
#include "engine/http/http_address.h"

#include <cmath>

namespace engine::http_address {

std::string PostArgumentsError(const std::string& url, const std::string& contentType,
                               double timeoutSeconds) {
    Parsed parsed = Parse(url);
    if (!parsed.error.empty()) {
        return parsed.error;
    }
    if (parsed.scheme != "http" && parsed.scheme != "https") {
        return "unsupported scheme \"" + parsed.scheme + "\": only http and https";
    }
    if (contentType.find_first_of("\r\n") != std::string::npos) {
        return "the content type holds a line break";
    }
    // The negated comparison also refuses NaN, for which > is false; isfinite then catches
    // infinity.
    if (!(timeoutSeconds > 0.0) || !std::isfinite(timeoutSeconds)) {
        return "the timeout must be a positive number of seconds";
    }
    return {};
}

}  // namespace engine::http_address
