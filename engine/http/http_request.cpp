/*
 * Records how a request ended and describes it in one line. Finish stores the outcome; Describe
 * reports it with the address shortened by ForLog, which leaves out credentials and query.
 */
#include "engine/http/http_request.h"

#include "engine/http/http_address.h"

namespace engine {

std::string HttpRequest::Describe() const {
    std::string address = http_address::ForLog(url_).value_or("(bad address)");
    std::string state = !done_           ? "pending"
                        : error_.empty() ? "status " + std::to_string(status_)
                                         : "failed: " + error_;
    return "HTTP POST " + address + " (" + state + ")";
}

void HttpRequest::Finish(long status, std::string error) {
    status_ = status;
    error_ = std::move(error);
    done_ = true;
}

}  // namespace engine
