#pragma once
// Little-endian bytes in and out, for the run file. The reader never reads past its end: a
// short read sets `failed` and gives zeros, so a cut or damaged file is caught once, at the end.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace marbelo {

class ByteWriter {
public:
    template <class T>
    void put(T value) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));  // the game runs on little-endian machines only
        bytes.append(reinterpret_cast<const char*>(raw), sizeof(T));
    }
    void put_text(std::string_view text) {
        put<uint32_t>(static_cast<uint32_t>(text.size()));
        bytes.append(text);
    }
    std::string bytes;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : rest_(bytes) {}
    template <class T>
    T get() {
        T value{};
        if (rest_.size() < sizeof(T)) {
            failed = true;
            rest_ = {};
            return value;
        }
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return value;
    }
    std::string get_text() {
        uint32_t n = get<uint32_t>();
        if (n > rest_.size()) {
            failed = true;
            rest_ = {};
            return {};
        }
        std::string text(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return text;
    }
    /// A count of items of at least `item_size` bytes each: more than the bytes left can hold fails.
    uint32_t get_count(size_t item_size) {
        uint32_t n = get<uint32_t>();
        if (item_size > 0 && n > rest_.size() / item_size) failed = true;
        return failed ? 0 : n;
    }
    size_t left() const { return rest_.size(); }
    bool failed = false;

private:
    std::string_view rest_;
};

}  // namespace marbelo
