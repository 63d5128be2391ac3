#pragma once
// The values a component field or a button argument can hold, as scene files write them.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/math.h"
#include "core/object_ref.h"

namespace marbelo {

using ObjectList = std::vector<ObjectRef>;
using IntList = std::vector<int32_t>;
using StringList = std::vector<std::string>;
using BoolList = std::vector<bool>;

/// One value of a field; `std::monostate` is "no argument".
using FieldValue = std::variant<std::monostate, bool, int32_t, float, std::string, Vec2, Vec3,
                                ObjectRef, ObjectList, IntList, StringList, BoolList>;

enum class FieldKind { None, Bool, Int, Float, String, Vec2, Vec3, Object, Objects, Ints, Strings, Bools };

/// The kind of a value, in the same order as the variant's alternatives.
inline FieldKind kind_of(const FieldValue& v) { return static_cast<FieldKind>(v.index()); }

const char* kind_name(FieldKind kind);

}  // namespace marbelo
