#include "pieces/explosion.h"

namespace marbelo {

ComponentType Explosion::describe() { return make_type<Explosion>("Explosion", {}, {}); }

void Explosion::on_contact(SceneObject& other) {
    if (other.tag != "Bomb") return;
    world().log("asda");
    // A piece with colliders only is held in place without a body of its own; one the scene
    // gave a body (or an earlier bomb did) keeps it as it is.
    if (!object().body_def) world().add_body(object(), BodyType::Dynamic);
}

}  // namespace marbelo
