#include "engine/http/http_request.h"

#include <curl/curl.h>

namespace engine {

std::string HttpRequest::Describe() const {
    std::string address = "(bad address)";
    if (CURLU* handle = curl_url()) {
        if (curl_url_set(handle, CURLUPART_URL, url_.c_str(), 0) == CURLUE_OK) {
            curl_url_set(handle, CURLUPART_USER, nullptr, 0);
            curl_url_set(handle, CURLUPART_PASSWORD, nullptr, 0);
            curl_url_set(handle, CURLUPART_QUERY, nullptr, 0);
            curl_url_set(handle, CURLUPART_FRAGMENT, nullptr, 0);
            char* shown = nullptr;
            if (curl_url_get(handle, CURLUPART_URL, &shown, 0) == CURLUE_OK) {
                address = shown;
            }
            curl_free(shown);
        }
        curl_url_cleanup(handle);
    }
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
