// Any bytes as what one connection brings to the log-in's listener, read as the listener reads
// it: up to the end of the request's head, then by the HTTP reader. A crash, a sanitizer report,
// an answer that is not an HTTP answer closing its connection, or the log-in's handler reached
// by anything but a GET (or reached twice), is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "facebook/loopback_server.h"
#include "facebook/module/loopback_connections.h"
#include "facebook/module/loopback_http.h"

namespace {

constexpr const char* path = "/facebook/login";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view received(reinterpret_cast<const char*>(data), size);
    size_t head_end = marbelo::request_head_end(received);
    if (head_end == 0 || size > marbelo::LoopbackLimits{}.max_request_bytes) return 0;  // never answered
    int calls = 0;
    marbelo::LoopbackRequests requests(path, [&](const marbelo::LoopbackParams& params) {
        ++calls;
        auto state = params.find("state");
        return marbelo::LoopbackReply{state != params.end() && state->second == "s" ? 200 : 403, "<p>page</p>"};
    });
    std::string answer = requests.respond(received);
    bool http = answer.rfind("HTTP/1.1 ", 0) == 0 && answer.find("\r\nConnection: close\r\n") != std::string::npos;
    // The handler runs only for a request line whose first word is the method GET (the library
    // takes spaces and tabs around the words, decodes the path and skips empty parts of the
    // target before comparing it).
    size_t method = std::min(received.find_first_not_of(" \t"), received.size());
    std::string_view rest = received.substr(method);
    bool get_of_path = rest.size() > 3 && rest.substr(0, 3) == "GET" && (rest[3] == ' ' || rest[3] == '\t');
    if (!http || calls > 1 || (calls == 1 && !get_of_path)) __builtin_trap();
    return 0;
}
