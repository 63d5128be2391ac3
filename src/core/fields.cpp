#include "core/fields.h"

namespace marbelo {

const char* kind_name(FieldKind kind) {
    switch (kind) {
        case FieldKind::None: return "nothing";
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "point [x, y]";
        case FieldKind::Vec3: return "point [x, y, z]";
        case FieldKind::Object: return "object path";
        case FieldKind::Objects: return "list of object paths";
        case FieldKind::Ints: return "list of ints";
        case FieldKind::Strings: return "list of strings";
        case FieldKind::Bools: return "list of bools";
    }
    return "?";
}

const FieldInfo* ComponentType::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

void ComponentRegistry::add(ComponentType type) {
    types_.push_back(std::make_unique<ComponentType>(std::move(type)));
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

}  // namespace marbelo
