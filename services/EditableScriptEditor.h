#pragma once

namespace Ostrale::Helpers::EditableScript {

// The editor tooling's base for its inspectors; abstract and without members.
class EditableScriptEditor {
public:
    virtual ~EditableScriptEditor() = 0;
};

inline EditableScriptEditor::~EditableScriptEditor() = default;

}  // namespace Ostrale::Helpers::EditableScript
