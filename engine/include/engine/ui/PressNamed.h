#pragma once

#include <string_view>

namespace engine {

class Scene;

// What a tester's "press NAME" does: clicks the button or toggle on the first object, in
// hierarchy order, that is named `name` (or found at that path, when it holds a '/') and is
// active in the hierarchy. Menus often hold several objects of one name on panels of which
// only one is shown, so inactive ones are passed over. False when none was clicked. This
// searches the scene, so it is for scripts and tools, not for per-frame code.
bool PressNamed(Scene& scene, std::string_view name);

}  // namespace engine
