/*
 * Turns an object into its path of indices from the scene's roots and walks such a path back. Both
 * ways read the live order of roots and children, so an address finds its object only while that
 * order stands.
 */
#include "replay/object_address.h"

#include <algorithm>

#include "engine/runtime/game.h"

namespace marbelo {

namespace {

template <class List>
int index_in(const List& list, const SceneObject& object) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &object; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

std::vector<uint16_t> address_of(const Game& game, const SceneObject& object) {
    std::vector<uint16_t> address;
    for (const SceneObject* at = &object; at; at = at->parent()) {
        int i = at->parent() ? index_in(at->parent()->children(), *at) : index_in(game.roots(), *at);
        // One index that is not found or does not fit 16 bits voids the whole address: the result
        // is empty, and object_at answers nullptr for it.
        if (i < 0 || i > 0xFFFF) return {};
        address.push_back(static_cast<uint16_t>(i));
    }
    std::reverse(address.begin(), address.end());
    return address;
}

SceneObject* object_at(const Game& game, const std::vector<uint16_t>& address) {
    if (address.empty() || address[0] >= game.roots().size()) return nullptr;
    SceneObject* at = game.roots()[address[0]].get();
    for (size_t i = 1; i < address.size() && at; ++i)
        at = address[i] < at->children().size() ? at->children()[address[i]].get() : nullptr;
    return at;
}

}  // namespace marbelo
