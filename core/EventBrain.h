#pragma once

#include "core/Singleton.h"
#include "engine/Multicast.h"

namespace Ostrale::Core {

// Home of the handler types every framework event uses: parameterless lists of
// object-and-operation pairs, fired in the order added.
class EventBrain : public Helpers::Singleton<EventBrain> {
public:
    using StateHandler = engine::Multicast;
    using LevelHandler = engine::Multicast;
    using UIHandler = engine::Multicast;
    using CustomHandler = engine::Multicast;
};

}  // namespace Ostrale::Core
