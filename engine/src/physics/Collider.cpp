#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/physics/ContactSystem.h"

namespace engine {

void Collider::OnActivityChanged(bool activeAndEnabled) {
    if (activeAndEnabled) {
        engine().System<ContactSystem>().Add(*this);
    } else if (auto* contacts = engine().FindSystem<ContactSystem>()) {
        contacts->Remove(*this);
    }
}

ENGINE_REFLECT(Collider, "Collider") {
    ENGINE_FIELDS(type, isTrigger);
}

}  // namespace engine
