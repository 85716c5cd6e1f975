// The web build's HttpClient: each request is a fetch of the browser's own (emscripten's Fetch
// API over XMLHttpRequest), so the page's origin rules apply. The browser calls back between
// frames, on the main thread, so requests need no locking and BeginFrame has nothing to do. The
// browser follows redirects only to http and https addresses.

#include <emscripten/fetch.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/http/http_address.h"
#include "engine/http/http_client.h"

namespace engine {

// The running fetch uses pointers into this object: requestData points at body and userData at
// done. It therefore lives on the heap behind a unique_ptr, so its address stays the same when
// ownership moves into the map.
struct HttpClient::Transfer {
    std::function<void(emscripten_fetch_t*)> done;  // the fetch's user data
    std::string body;
    std::string contentType;
    std::shared_ptr<HttpRequest> request;
    emscripten_fetch_t* fetch = nullptr;

    ~Transfer() {
        if (fetch) {
            emscripten_fetch_close(fetch);  // aborts it while still in flight
        }
    }
};

namespace {
// Serves success and failure alike: userData leads to Transfer::done, which calls Complete, and
// that tells the outcomes apart by status.
void OnFetchDone(emscripten_fetch_t* fetch) {
    (*static_cast<std::function<void(emscripten_fetch_t*)>*>(fetch->userData))(fetch);
}
}  // namespace

HttpClient::HttpClient() : multi_(nullptr) {}

HttpClient::~HttpClient() {
    // Callers may still hold these requests, so each is marked done before clear() destroys the
    // transfers and closes their fetches.
    for (auto& [fetch, transfer] : transfers_) {
        transfer->request->Finish(0, "cancelled: the HTTP client was shut down");
    }
    transfers_.clear();
}

std::shared_ptr<const HttpRequest> HttpClient::Post(const std::string& url, std::string body,
                                                    const std::string& contentType,
                                                    double timeoutSeconds) {
    auto request = std::make_shared<HttpRequest>(url);
    // A refused request comes back already done and never enters transfers_, so it is not counted
    // as pending.
    if (std::string error = http_address::PostArgumentsError(url, contentType, timeoutSeconds);
        !error.empty()) {
        request->Finish(0, std::move(error));
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->body = std::move(body);
    transfer->contentType = contentType;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    // Without this flag the reply body would not be in fetch->data for Complete to read.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestData = transfer->body.data();
    attr.requestDataSize = transfer->body.size();
    const char* headers[] = {"Content-Type", transfer->contentType.c_str(), nullptr};
    attr.requestHeaders = headers;  // copied by emscripten_fetch
    // Rounded up because a timeout of 0 means no limit to XMLHttpRequest: 0.0004 s becomes 1 ms,
    // not 0.
    attr.timeoutMSecs = static_cast<unsigned long>(std::ceil(timeoutSeconds * 1000.0));
    transfer->done = [this](emscripten_fetch_t* fetch) { Complete(fetch, 0); };
    attr.userData = &transfer->done;
    attr.onsuccess = OnFetchDone;
    attr.onerror = OnFetchDone;
    transfer->fetch = emscripten_fetch(&attr, url.c_str());
    if (!transfer->fetch) {
        request->Finish(0, "the browser refused the request");
        return request;
    }
    transfers_.emplace(transfer->fetch, std::move(transfer));
    return request;
}

void HttpClient::BeginFrame() {}

void HttpClient::Complete(void* handle, int) {
    auto it = transfers_.find(handle);
    if (it == transfers_.end()) {
        return;
    }
    // From here the transfer is a local: status, text and data stay readable until the function
    // ends, when its destructor closes the fetch.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers_.erase(it);
    const emscripten_fetch_t* fetch = transfer->fetch;
    const long status = fetch->status;
    const auto bytes = static_cast<std::size_t>(fetch->numBytes);
    std::string error;
    // Size is judged before status, so an overlong reply is reported as such even with status 200.
    // Exactly 1048576 bytes is still accepted.
    if (bytes > kMaxResponseBytes) {
        error = "the reply is longer than " + std::to_string(kMaxResponseBytes) + " bytes";
    } else if (status == 0) {
        error = "no answer (the browser gave no reason: network, timeout or origin rules)";
    } else if (status < 200 || status > 299) {
        error = "the server answered " + std::to_string(status);
        if (fetch->statusText[0] != '\0') {
            error += " " + std::string(fetch->statusText);
        }
    }
    // The body is kept for error answers too: a 404 leaves both an error and the server's text in
    // the request.
    if (bytes <= kMaxResponseBytes && fetch->data) {
        transfer->request->response_.assign(fetch->data, bytes);
    }
    transfer->request->Finish(status, std::move(error));
}

}  // namespace engine
