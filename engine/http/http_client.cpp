// Transfers run inside curl_multi_perform, called once a frame on the main thread, so every curl
// callback runs there too and requests need no locking. Addresses are parsed with curl's own URL
// parser before anything is sent, so a bad address fails at once instead of in a later frame;
// the allowed protocols are also set on the transfer, which covers redirects should they ever
// be followed. libcurl is loaded, and the multi handle made, with the first request: a run that
// sends none never loads it.

#include "engine/http/http_client.h"

#include <cmath>
#include <string_view>

#include "engine/http/curl_library.h"
#include "engine/http/http_address.h"

namespace engine {

struct HttpClient::Transfer {
    const CurlLibrary& curl;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string response;
    bool responseTooLarge = false;
    std::string reason;  // reason phrase of the last status line
    std::shared_ptr<HttpRequest> request;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    explicit Transfer(const CurlLibrary& library) : curl(library) {}
    ~Transfer() {
        curl.easy_cleanup(easy);
        curl.slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
};

namespace {

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    // A status line: "HTTP/1.1 404 Not Found\r\n"; the reason phrase is what follows the code.
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        std::size_t code = line.find(' ');
        std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        std::string_view phrase =
            reason == std::string_view::npos ? std::string_view{} : line.substr(reason + 1);
        while (!phrase.empty() && (phrase.back() == '\r' || phrase.back() == '\n')) {
            phrase.remove_suffix(1);
        }
        static_cast<std::string*>(user)->assign(phrase);
    }
    return size * count;
}

}  // namespace

std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > kMaxResponseBytes - transfer->response.size()) {
        transfer->responseTooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer->response.append(data, bytes);
    return bytes;
}

HttpClient::HttpClient() : multi_(nullptr) {}

HttpClient::~HttpClient() {
    if (!multi_) {
        return;  // never used
    }
    const CurlLibrary& curl = *CurlLibrary::Get();
    for (auto& [easy, transfer] : transfers_) {
        curl.multi_remove_handle(multi_, easy);
        transfer->request->Finish(0, "cancelled: the HTTP client was shut down");
    }
    transfers_.clear();
    curl.multi_cleanup(multi_);
}

std::shared_ptr<const HttpRequest> HttpClient::Post(const std::string& url, std::string body,
                                                    const std::string& contentType,
                                                    double timeoutSeconds) {
    auto request = std::make_shared<HttpRequest>(url);
    auto fail = [&](std::string error) {
        request->Finish(0, std::move(error));
        return request;
    };
    if (std::string error = http_address::PostArgumentsError(url, contentType, timeoutSeconds);
        !error.empty()) {
        return fail(std::move(error));
    }

    std::string unavailable;
    const CurlLibrary* library = CurlLibrary::Get(&unavailable);
    if (!library) {
        return fail(std::move(unavailable));
    }
    const CurlLibrary& curl = *library;
    if (!multi_ && !(multi_ = curl.multi_init())) {
        return fail("cannot create a libcurl multi handle");
    }
    auto transfer = std::make_unique<Transfer>(curl);
    transfer->request = request;
    transfer->body = std::move(body);
    transfer->easy = curl.easy_init();
    if (!transfer->easy) {
        return fail("cannot create a libcurl handle");
    }
    transfer->headers = curl.slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    // Without this curl waits for "100 Continue" before sending larger bodies.
    transfer->headers = curl.slist_append(transfer->headers, "Expect:");
    const auto timeoutMs = static_cast<long>(std::ceil(timeoutSeconds * 1000.0));
    const auto connectMs =
        static_cast<long>(std::ceil(std::fmin(timeoutSeconds, kConnectTimeout) * 1000.0));

    CURL* easy = transfer->easy;
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_POST, 1L);
    curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->body.size()));
    curl.easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
    curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "motoflip");
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->reason);

    if (CURLMcode rc = curl.multi_add_handle(multi_, easy); rc != CURLM_OK) {
        return fail(std::string("cannot start the transfer: ") + curl.multi_strerror(rc));
    }
    transfers_.emplace(easy, std::move(transfer));
    return request;
}

void HttpClient::BeginFrame() {
    if (transfers_.empty()) {
        return;
    }
    const CurlLibrary& curl = *CurlLibrary::Get();  // loaded: there are transfers
    int running = 0;
    curl.multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl.multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            Complete(message->easy_handle, message->data.result);
        }
    }
}

void HttpClient::Complete(void* easy, int result) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) {
        return;
    }
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers_.erase(it);
    const CurlLibrary& curl = transfer->curl;
    curl.multi_remove_handle(multi_, easy);

    const auto code = static_cast<CURLcode>(result);
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (transfer->responseTooLarge) {
        error = "the reply is longer than " + std::to_string(kMaxResponseBytes) + " bytes";
    } else if (code != CURLE_OK) {
        error = transfer->errorBuffer[0] != '\0' ? transfer->errorBuffer : curl.easy_strerror(code);
    } else if (status < 200 || status > 299) {
        error = "the server answered " + std::to_string(status);
        if (!transfer->reason.empty()) {
            error += " " + transfer->reason;
        }
    }
    if (!transfer->responseTooLarge) {
        transfer->request->response_ = std::move(transfer->response);
    }
    transfer->request->Finish(status, std::move(error));
}

}  // namespace engine
