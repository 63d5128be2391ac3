#include "engine/front/text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace marbelo {

namespace {
constexpr size_t max_cached_lines = 256;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string font_path, Log log)
    : renderer_(renderer), font_path_(std::move(font_path)), log_(std::move(log)) {
    std::string error;
    const TextLibrary* ttf = text_library(error);
    if (!ttf) {
        log_("no text: " + error);
        font_ok_ = false;
        return;
    }
    if (ttf->init() != 0) {
        log_(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        font_ok_ = false;
        return;
    }
    ttf_ = ttf;
}

TextCache::~TextCache() {
    for (auto& [key, l] : lines_) SDL_DestroyTexture(l.texture);
    for (auto& [size, f] : fonts_) ttf_->close_font(f);
    if (ttf_) ttf_->quit();
    if (font_bytes_) munmap(font_bytes_, font_size_);  // after the fonts that read it
}

bool TextCache::map_font_file() {
    if (font_bytes_) return true;
    int fd = ::open(font_path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    void* bytes = MAP_FAILED;
    if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX)  // SDL takes an int size
        bytes = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (bytes == MAP_FAILED) return false;
    font_bytes_ = bytes;
    font_size_ = static_cast<size_t>(info.st_size);
    return true;
}

TTF_Font* TextCache::font(int pixel_size) {
    if (!font_ok_) return nullptr;
    pixel_size = std::clamp(pixel_size, 1, 512);
    auto it = fonts_.find(pixel_size);
    if (it != fonts_.end()) return it->second;
    SDL_RWops* bytes = map_font_file() ? SDL_RWFromConstMem(font_bytes_, static_cast<int>(font_size_)) : nullptr;
    TTF_Font* f = bytes ? ttf_->open_font_rw(bytes, 1, pixel_size) : ttf_->open_font(font_path_.c_str(), pixel_size);
    if (!f) {
        log_("cannot open the font " + font_path_ + ": " + TTF_GetError());
        font_ok_ = false;
        return nullptr;
    }
    fonts_[pixel_size] = f;
    return f;
}

SDL_Texture* TextCache::line(const std::string& text, int pixel_size, int& width, int& height) {
    width = height = 0;
    if (text.empty()) return nullptr;
    auto it = lines_.find(std::pair<std::string_view, int>(text, pixel_size));
    if (it == lines_.end()) {
        TTF_Font* f = font(pixel_size);
        if (!f) return nullptr;
        SDL_Surface* surface = ttf_->render_utf8_blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;
        Line l;
        l.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        l.width = surface->w;
        l.height = surface->h;
        SDL_FreeSurface(surface);
        if (!l.texture) return nullptr;
        SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
        evict_old();
        it = lines_.emplace(std::make_pair(text, pixel_size), l).first;
    }
    it->second.last_used = ++use_counter_;
    width = it->second.width;
    height = it->second.height;
    return it->second.texture;
}

void TextCache::evict_old() {
    if (lines_.size() < max_cached_lines) return;
    // Drop the older half: labels that changed (a running clock) leave their old lines behind.
    std::vector<unsigned> ages;
    for (auto& [key, l] : lines_) ages.push_back(l.last_used);
    std::nth_element(ages.begin(), ages.begin() + static_cast<long>(ages.size() / 2), ages.end());
    unsigned cut = ages[ages.size() / 2];
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->second.last_used < cut) {
            SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace marbelo
