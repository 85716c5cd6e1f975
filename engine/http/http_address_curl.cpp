/*
 * Reads addresses with libcurl's URL API. Both functions fetch the shared library table, parse
 * into a CURLU handle of their own and release it before returning, along with the string libcurl
 * allocated for them.
 */
#include "engine/http/curl_library.h"
#include "engine/http/http_address.h"

namespace engine::http_address {

Parsed Parse(const std::string& url) {
    Parsed parsed;
    // On failure Get has already written the reason into parsed.error, so the early return carries
    // it.
    const CurlLibrary* curl = CurlLibrary::Get(&parsed.error);
    if (!curl) {
        return parsed;
    }
    CURLU* handle = curl->url();
    if (!handle) {
        parsed.error = "out of memory";
        return parsed;
    }
    // With flags 0 libcurl refuses an address that has no scheme instead of guessing one.
    if (CURLUcode rc = curl->url_set(handle, CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
        parsed.error = std::string("bad address: ") + curl->url_strerror(rc);
    } else {
        char* scheme = nullptr;
        curl->url_get(handle, CURLUPART_SCHEME, &scheme, 0);
        parsed.scheme = scheme ? scheme : "";
        curl->free(scheme);
    }
    curl->url_cleanup(handle);
    return parsed;
}

std::optional<std::string> ForLog(const std::string& url) {
    std::optional<std::string> address;
    const CurlLibrary* curl = CurlLibrary::Get();
    if (!curl) {
        return address;
    }
    if (CURLU* handle = curl->url()) {
        if (curl->url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
            // Setting a part to null removes it; url_get then rebuilds the address from what is
            // left.
            curl->url_set(handle, CURLUPART_USER, nullptr, 0);
            curl->url_set(handle, CURLUPART_PASSWORD, nullptr, 0);
            curl->url_set(handle, CURLUPART_QUERY, nullptr, 0);
            curl->url_set(handle, CURLUPART_FRAGMENT, nullptr, 0);
            char* shown = nullptr;
            if (curl->url_get(handle, CURLUPART_URL, &shown, 0) == CURLUE_OK) {
                address = shown;
            }
            curl->free(shown);
        }
        curl->url_cleanup(handle);
    }
    return address;
}

}  // namespace engine::http_address
