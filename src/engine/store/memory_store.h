#pragma once
// A preference store that lives in memory only: for checking scenes and for tests that
// do not care about the disk. It counts saves so tests can see who saved.
#include <map>
#include <string>
#include <variant>

#include "core/store.h"

namespace marbelo {

class MemoryStore final : public PreferenceStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    int32_t get_int(std::string_view key) const override { return get<int32_t>(key, 0); }
    float get_float(std::string_view key) const override { return get<float>(key, 0.0f); }
    std::string get_string(std::string_view key) const override { return get<std::string>(key, std::string()); }
    void set_int(std::string_view key, int32_t v) override { set(key, v); }
    void set_float(std::string_view key, float v) override { set(key, v); }
    void set_string(std::string_view key, std::string_view v) override { set(key, std::string(v)); }
    void save() override { ++saves; }
    void delete_all() override {
        values_.clear();
        changed();
    }

    bool has(std::string_view key) const { return values_.count(std::string(key)) > 0; }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    int saves = 0;

private:
    void set(std::string_view key, Value v) {
        values_[std::string(key)] = std::move(v);
        changed();
    }
    template <class T>
    T get(std::string_view key, T fallback) const {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : fallback;
    }
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace marbelo
