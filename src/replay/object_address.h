#pragma once
// An object of the scene named by its place: the index of its root, then of each child down to
// it. Spawned copies share their names, places they do not.
#include <cstdint>
#include <vector>

namespace marbelo {

class Game;
class SceneObject;

std::vector<uint16_t> address_of(const Game& game, const SceneObject& object);
/// The object at `address`, or nullptr when the scene has no such place.
SceneObject* object_at(const Game& game, const std::vector<uint16_t>& address);

}  // namespace marbelo
