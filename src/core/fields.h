#pragma once
// Field and operation tables: each component names its public fields and button operations
// once, next to its class; the scene loader and the console set and call them by name.
//
//   ComponentType Ball_Movement::describe() {
//       return make_type<Ball_Movement>("Ball_Movement", {
//           field("speed", &Ball_Movement::speed), ...}, {});
//   }
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/component.h"
#include "core/field_value.h"

namespace marbelo {

struct FieldInfo {
    std::string name;
    FieldKind kind;
    bool settable = true;  // false: run-time state the console may read but scenes may not set
    std::function<FieldValue(const Component&)> get;
    std::function<void(Component&, const FieldValue&)> set;
};

struct OperationInfo {
    std::string name;
    FieldKind argument = FieldKind::None;
    std::function<void(Component&, const FieldValue&)> call;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// False when the class keeps the do-nothing tick: the frame's tick pass leaves it out.
    bool ticks = true;
    /// A flag of the component without which its tick does nothing (the tick tests it first):
    /// the tick pass calls the tick only while it is set. None: the tick is always called.
    bool Component::*ticks_while = nullptr;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
};

template <class T> struct KindOf;
template <> struct KindOf<bool> { static constexpr FieldKind value = FieldKind::Bool; };
template <> struct KindOf<int32_t> { static constexpr FieldKind value = FieldKind::Int; };
template <> struct KindOf<float> { static constexpr FieldKind value = FieldKind::Float; };
template <> struct KindOf<std::string> { static constexpr FieldKind value = FieldKind::String; };
template <> struct KindOf<Vec2> { static constexpr FieldKind value = FieldKind::Vec2; };
template <> struct KindOf<Vec3> { static constexpr FieldKind value = FieldKind::Vec3; };
template <> struct KindOf<ObjectRef> { static constexpr FieldKind value = FieldKind::Object; };
template <> struct KindOf<ObjectList> { static constexpr FieldKind value = FieldKind::Objects; };
template <> struct KindOf<IntList> { static constexpr FieldKind value = FieldKind::Ints; };
template <> struct KindOf<StringList> { static constexpr FieldKind value = FieldKind::Strings; };
template <> struct KindOf<BoolList> { static constexpr FieldKind value = FieldKind::Bools; };

/// A public field a scene may set.
template <class C, class T>
FieldInfo field(std::string name, T C::*member) {
    return FieldInfo{std::move(name), KindOf<T>::value, true,
                     [member](const Component& c) { return FieldValue(static_cast<const C&>(c).*member); },
                     [member](Component& c, const FieldValue& v) { static_cast<C&>(c).*member = std::get<T>(v); }};
}

/// Run-time state: readable by the console, not settable from a scene file.
template <class C, class T>
FieldInfo state(std::string name, T C::*member) {
    FieldInfo info = field(std::move(name), member);
    info.settable = false;
    return info;
}

template <class C>
OperationInfo operation(std::string name, void (C::*fn)()) {
    return OperationInfo{std::move(name), FieldKind::None,
                         [fn](Component& c, const FieldValue&) { (static_cast<C&>(c).*fn)(); }};
}

template <class C, class A>
OperationInfo operation(std::string name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    return OperationInfo{std::move(name), KindOf<Arg>::value,
                         [fn](Component& c, const FieldValue& v) { (static_cast<C&>(c).*fn)(std::get<Arg>(v)); }};
}

/// True when C (or a base between it and Component) has its own tick.
template <class C>
constexpr bool has_own_tick = !std::is_same_v<decltype(&C::tick), void (Component::*)(float)>;

template <class C>
ComponentType make_type(std::string name, std::vector<FieldInfo> fields, std::vector<OperationInfo> operations) {
    return ComponentType{std::move(name), [] { return std::make_unique<C>(); }, std::move(fields),
                         std::move(operations), has_own_tick<C>};
}

/// `type`, of a class whose tick returns at once while `flag` is false (as its first test):
/// the tick pass reads the flag itself and spares the call, for the pieces that wait, a
/// dozen to a level, until they are touched.
template <class C>
ComponentType ticking_while(ComponentType type, bool C::*flag) {
    type.ticks_while = static_cast<bool Component::*>(flag);
    return type;
}

/// Every component class the scene files may name.
class ComponentRegistry {
public:
    void add(ComponentType type);
    template <class C>
    void add() { add(C::describe()); }
    const ComponentType* find(std::string_view name) const;
    const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

private:
    std::vector<std::unique_ptr<ComponentType>> types_;
};

}  // namespace marbelo
