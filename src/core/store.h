#pragma once
// The preference store: every piece of progress that outlives a scene.
#include <cstdint>
#include <string>
#include <string_view>

namespace marbelo {

/// A persistent key-value store of 32-bit ints, 32-bit floats and strings.
/// Reads of an absent key, or of a key holding another type, give 0, 0.0f or "".
/// Writes stay in memory until save(); save() makes every earlier write durable.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int32_t get_int(std::string_view key) const = 0;
    virtual float get_float(std::string_view key) const = 0;
    virtual std::string get_string(std::string_view key) const = 0;

    virtual void set_int(std::string_view key, int32_t value) = 0;
    virtual void set_float(std::string_view key, float value) = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;

    /// Makes every write since the last save durable; does nothing when nothing changed.
    virtual void save() = 0;
    /// Deletes every key (in memory; durable with the next save).
    virtual void delete_all() = 0;

    /// Goes up whenever a value may have changed (a write, a delete, values joined from the
    /// file): what a label shows of the store is read again only after it moved.
    uint64_t revision() const { return revision_; }

protected:
    void changed() { ++revision_; }

private:
    uint64_t revision_ = 0;
};

}  // namespace marbelo
