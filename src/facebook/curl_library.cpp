/*
 * Loads libcurl at run time, fills a table of its functions and starts it with allocators that
 * overwrite what they free. open_curl_library() only loads and looks up; curl_library() wraps it
 * in std::call_once and adds the global start-up before any caller sees the table. The table or
 * the failure text stays in statics, so a failed load is not tried again.
 */
#include "facebook/curl_library.h"

#include <dlfcn.h>
#include <malloc.h>
#include <string.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <memory>
#include <mutex>

namespace marbelo {

namespace {

// The symbol is cast to the slot's own type unchecked, so the declarations in CurlLibrary must
// match libcurl's.
template <typename Function>
bool look_up(void* handle, const char* name, Function& slot, std::string& error) {
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        error = std::string("libcurl lacks ") + name;
        return false;
    }
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

// Stops at the first missing function, which `error` then names. A new field of the table needs
// its line here, or it stays null.
bool look_up_all(void* handle, CurlLibrary& curl, std::string& error) {
    return look_up(handle, "curl_global_init_mem", curl.global_init_mem, error) &&
           look_up(handle, "curl_easy_init", curl.easy_init, error) &&
           look_up(handle, "curl_easy_setopt", curl.easy_setopt, error) &&
           look_up(handle, "curl_easy_perform", curl.easy_perform, error) &&
           look_up(handle, "curl_easy_getinfo", curl.easy_getinfo, error) &&
           look_up(handle, "curl_easy_strerror", curl.easy_strerror, error) &&
           look_up(handle, "curl_easy_cleanup", curl.easy_cleanup, error) &&
           look_up(handle, "curl_slist_append", curl.slist_append, error) &&
           look_up(handle, "curl_slist_free_all", curl.slist_free_all, error);
}

// libcurl's memory, through functions that overwrite each block before giving it back.
void wiping_free(void* block) {
    if (!block) return;
    // explicit_bzero is not optimised away before a free, as a memset could be. The usable size
    // covers the whole block, which may exceed the size asked for.
    explicit_bzero(block, malloc_usable_size(block));
    std::free(block);
}

void* wiping_realloc(void* block, size_t size) {
    if (!block) return std::malloc(size);
    if (size == 0) {
        wiping_free(block);
        return nullptr;
    }
    // Never grown in place behind our back: the old block is copied and overwritten.
    void* moved = std::malloc(size);
    // As with realloc, the old block stays valid when no memory is left.
    if (!moved) return nullptr;
    // Growing from 24 usable bytes to 100 copies 24; shrinking from 104 to 40 copies 40.
    std::memcpy(moved, block, std::min(size, malloc_usable_size(block)));
    wiping_free(block);
    return moved;
}

char* wiping_strdup(const char* text) {
    size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

const CurlLibrary* open_curl_library(const char* soname, std::string& error) {
    // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load instead
    // of a later request.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load ") + soname + (why ? std::string(" (") + why + ")" : "");
        return nullptr;
    }
    // Kept for the life of the process: requests of any thread may still hold its functions.
    auto curl = std::make_unique<CurlLibrary>();
    if (!look_up_all(handle, *curl, error)) {
        dlclose(handle);
        return nullptr;
    }
    return curl.release();
}

const CurlLibrary* curl_library(std::string& error) {
    static std::once_flag once;
    static const CurlLibrary* library = nullptr;
    static std::string failure;
    // Threads arriving during the first call wait here, so the statics can be read below without a
    // lock.
    std::call_once(once, [] {
        const CurlLibrary* opened = open_curl_library("libcurl.so.4", failure);
        // Once, before any request: curl's own start-up is not safe to race on every version.
        if (opened && opened->global_init_mem(CURL_GLOBAL_DEFAULT, std::malloc, wiping_free, wiping_realloc,
                                              wiping_strdup, std::calloc) != CURLE_OK) {
            failure = "libcurl did not start";
            opened = nullptr;
        }
        library = opened;
    });
    if (!library) error = failure;
    return library;
}

}  // namespace marbelo
