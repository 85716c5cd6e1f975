#include <curl/curl.h>

#include "engine/http/http_address.h"

namespace engine::http_address {

Parsed Parse(const std::string& url) {
    Parsed parsed;
    CURLU* handle = curl_url();
    if (!handle) {
        parsed.error = "out of memory";
        return parsed;
    }
    if (CURLUcode rc = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
        parsed.error = std::string("bad address: ") + curl_url_strerror(rc);
    } else {
        char* scheme = nullptr;
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0);
        parsed.scheme = scheme ? scheme : "";
        curl_free(scheme);
    }
    curl_url_cleanup(handle);
    return parsed;
}

std::optional<std::string> ForLog(const std::string& url) {
    std::optional<std::string> address;
    if (CURLU* handle = curl_url()) {
        if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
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
    return address;
}

}  // namespace engine::http_address
