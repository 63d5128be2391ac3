#include "facebook/http_get.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "facebook/curl_library.h"
#include "facebook/oauth_secrets.h"
#include "engine/services/web_address.h"

namespace marbelo {

namespace {

constexpr size_t max_body = 4 * 1024 * 1024;  // a friends page is a few kilobytes

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    size_t n = size * count;
    if (body->size() + n > max_body) return 0;  // curl stops the transfer
    if (body->size() + n > body->capacity()) {
        // Grown by hand: the block it leaves holds the answer so far (the token, for the log-in).
        std::string bigger;
        bigger.reserve(std::max(body->capacity() * 2, body->size() + n));
        bigger = *body;
        wipe(*body);
        body->swap(bigger);
    }
    body->append(data, n);
    return n;
}

/// curl asks this often while a request runs: a non-zero answer aborts it.
int check_cancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* cancel = static_cast<const RequestCancel*>(user);
    return cancel->cancelled() ? 1 : 0;
}

curl_socket_t open_socket(void* user, curlsocktype, curl_sockaddr* address) {
    return static_cast<RequestCancel*>(user)->open_socket(address->family, address->socktype, address->protocol);
}

int close_socket(void* user, curl_socket_t fd) {
    static_cast<RequestCancel*>(user)->close_socket(fd);
    return 0;
}

}  // namespace

void RequestCancel::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    for (int fd : sockets_) ::shutdown(fd, SHUT_RDWR);  // the request's wait ends with an error
}

bool RequestCancel::cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

int RequestCancel::open_socket(int family, int type, int protocol) {
    std::lock_guard lock(mutex_);
    if (cancelled_) return CURL_SOCKET_BAD;
    int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (fd >= 0) sockets_.push_back(fd);
    return fd < 0 ? CURL_SOCKET_BAD : fd;
}

void RequestCancel::close_socket(int fd) {
    // Under the lock: a cancel never shuts a number that has been closed and given out again.
    std::lock_guard lock(mutex_);
    std::erase(sockets_, fd);
    ::close(fd);
}

HttpAnswer http_get(const std::string& url, const std::string& bearer, double timeout_seconds,
                    RequestCancel* cancel) {
    HttpAnswer answer;
    // The last word on where a request may go, whatever built its address: https, or plain http
    // to this machine only; libcurl is told the one scheme, so no other reader's view counts.
    auto parts = parse_web_address(url);
    if (!parts || !address_problem(url, AddressUse::Request).empty()) {
        answer.error = "the address is not https://";
        return answer;
    }
    const CurlLibrary* lib = curl_library(answer.error);
    if (!lib) return answer;  // told like a network that cannot be reached
    CURL* curl = lib->easy_init();
    if (!curl) {
        answer.error = "cannot start a request";
        return answer;
    }
    std::string header;
    curl_slist* headers = nullptr;
    if (!bearer.empty()) {
        header = "Authorization: Bearer " + bearer;
        headers = lib->slist_append(headers, header.c_str());
        lib->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    char error[CURL_ERROR_SIZE] = "";
    long timeout_ms = static_cast<long>(timeout_seconds * 1000.0);
    lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, parts->scheme == "https" ? "https" : "http");
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // off the main thread: no alarm signals
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    if (cancel) {
        lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, check_cancel);
        lib->easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
        lib->easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, open_socket);
        lib->easy_setopt(curl, CURLOPT_OPENSOCKETDATA, cancel);
        lib->easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, close_socket);
        lib->easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, cancel);
    }
    CURLcode code = lib->easy_perform(curl);
    if (code == CURLE_OK) {
        answer.reached = true;
        lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    } else {
        answer.error = cancel && cancel->cancelled() ? "cancelled" : error[0] ? error : lib->easy_strerror(code);
        wipe(answer.body);
    }
    lib->slist_free_all(headers);
    lib->easy_cleanup(curl);
    wipe(header);
    return answer;
}

}  // namespace marbelo
