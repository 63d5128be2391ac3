#pragma once
// libcurl opened on the first request that needs it, not linked into the game: linked, it and
// the TLS, compression and directory libraries behind it load with every start. The headers
// still give the types; the few functions the requests use are looked up into this table.
#include <curl/curl.h>

#include <string>

namespace marbelo {

struct CurlLibrary {
    CURLcode (*global_init_mem)(long flags, curl_malloc_callback, curl_free_callback, curl_realloc_callback,
                                curl_strdup_callback, curl_calloc_callback) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
};

/// Opens `soname` and looks up every function of the table. Null, with `error` saying why,
/// when the library or one of its functions is missing. The library stays loaded.
const CurlLibrary* open_curl_library(const char* soname, std::string& error);

/// The system's libcurl ("libcurl.so.4"), opened and initialised on the first call only; later
/// calls give the same table, or the same failure. Safe from any thread. Every block libcurl
/// frees (its request with the Authorization header, the header list's copies, what it
/// received) is overwritten first: a copy of the token never outlives its request in memory.
const CurlLibrary* curl_library(std::string& error);

}  // namespace marbelo
