/*
 * Opens libcurl with dlopen and fills a table of function pointers from it. Load does the work and
 * returns the table together with an error text; Get keeps that result in a static, so the first
 * call decides between success and failure for the whole process and a failed load is not tried
 * again. Callers receive the table only when every symbol was found and libcurl's global
 * initialisation succeeded.
 */
#include "engine/http/curl_library.h"

#include <dlfcn.h>

namespace engine {

namespace {

constexpr const char* kCurlFile = "libcurl.so.4";  // the soname the headers were made for

struct Loaded {
    CurlLibrary library;
    std::string error;  // empty when the library is usable
};

Loaded Load() {
    Loaded loaded;
    void* handle = dlopen(kCurlFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.error = std::string("cannot load ") + kCurlFile + ": " + (why ? why : "unknown");
        return loaded;
    }
    // Kept open for the rest of the process: transfers and parsed addresses may use it to the end.
    CurlLibrary& c = loaded.library;
    // The member passed in supplies the pointer type, so one lambda serves every signature; the
    // compiler cannot check that the name string belongs to that member. Only the first missing
    // symbol is reported, as later ones find the error already set.
    auto bind = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        if (!function && loaded.error.empty()) {
            loaded.error = std::string(kCurlFile) + " has no " + name;
        }
    };
    bind(c.global_init, "curl_global_init");
    bind(c.easy_init, "curl_easy_init");
    bind(c.easy_cleanup, "curl_easy_cleanup");
    bind(c.easy_setopt, "curl_easy_setopt");
    bind(c.easy_getinfo, "curl_easy_getinfo");
    bind(c.easy_strerror, "curl_easy_strerror");
    bind(c.multi_init, "curl_multi_init");
    bind(c.multi_cleanup, "curl_multi_cleanup");
    bind(c.multi_add_handle, "curl_multi_add_handle");
    bind(c.multi_remove_handle, "curl_multi_remove_handle");
    bind(c.multi_perform, "curl_multi_perform");
    bind(c.multi_info_read, "curl_multi_info_read");
    bind(c.multi_strerror, "curl_multi_strerror");
    bind(c.slist_append, "curl_slist_append");
    bind(c.slist_free_all, "curl_slist_free_all");
    bind(c.url, "curl_url");
    bind(c.url_cleanup, "curl_url_cleanup");
    bind(c.url_set, "curl_url_set");
    bind(c.url_get, "curl_url_get");
    bind(c.url_strerror, "curl_url_strerror");
    bind(c.free, "curl_free");
    // global_init may itself be null after a failed bind, so it is called only while no error is
    // recorded.
    if (loaded.error.empty() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.error = "cannot initialise libcurl";
    }
    return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    // C++ runs this initialiser once even when several threads arrive together; the others wait
    // for it.
    static const Loaded loaded = Load();
    if (!loaded.error.empty()) {
        if (error) {
            *error = loaded.error;
        }
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine
