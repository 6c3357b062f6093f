#pragma once

namespace Ostrale::Helpers::EditableScript {

// A marker of the editor tooling; nothing at run time uses it.
class EditableField {};

}  // namespace Ostrale::Helpers::EditableScript
