#include "core/PrefsBrain.h"

#include "engine/TypeRegistry.h"

namespace Ostrale::Core {

// GetInt falls back without writing, so a read never creates the key.
int PrefsBrain::LevelIndex() const { return engine().preferences().GetInt(KEY_LEVELINDEX, 0); }
void PrefsBrain::SetLevelIndex(int value) { engine().preferences().SetInt(KEY_LEVELINDEX, value); }
int PrefsBrain::LevelNumber() const { return engine().preferences().GetInt(KEY_LEVELNUM, 1); }
void PrefsBrain::SetLevelNumber(int value) { engine().preferences().SetInt(KEY_LEVELNUM, value); }

}  // namespace Ostrale::Core

ENGINE_REFLECT(Ostrale::Core::PrefsBrain, "PrefsBrain") {}
