// The browser's WHATWG URL parser, the one its fetch uses for the same address.

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "engine/http/http_address.h"

namespace {

// Both return a malloc'ed UTF-8 text; a leading '!' marks an error.
// JavaScript, which clang-format would mangle.
// clang-format off
EM_JS(char*, motoflip_url_scheme, (const char* url), {
    let text;
    try {
        text = new URL(UTF8ToString(url)).protocol.replace(/ : $ /, "").toLowerCase();
    } catch (e) {
        text = '!bad address: ' + e.message;
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(char*, motoflip_url_for_log, (const char* url), {
    let text;
    try {
        const parsed = new URL(UTF8ToString(url));
        parsed.username = "";
        parsed.password = "";
        parsed.search = "";
        parsed.hash = "";
        text = parsed.href;
    } catch (e) {
        text = '!';
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

std::string Take(char* text) {
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return owned ? std::string(owned.get()) : std::string("!out of memory");
}

}  // namespace

namespace engine::http_address {

Parsed Parse(const std::string& url) {
    std::string scheme = Take(motoflip_url_scheme(url.c_str()));
    if (scheme.starts_with('!')) {
        return {"", scheme.substr(1)};
    }
    return {scheme, ""};
}

std::optional<std::string> ForLog(const std::string& url) {
    std::string address = Take(motoflip_url_for_log(url.c_str()));
    if (address.starts_with('!')) {
        return std::nullopt;
    }
    return address;
}

}  // namespace engine::http_address
