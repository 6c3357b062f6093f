#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine {
class Engine;
}  // namespace engine

// What hot reload has to say on screen: a panel across the top of the window, drawn over the
// game's own UI, made from the object template "Designer/ReloadMessage" (a canvas whose
// "Panel/Message" child carries the text). It lives in the loaded scene, so a scene change takes
// it away; Show puts it back.
class ReloadMessage {
public:
    static constexpr const char* kTemplatePath = "Designer/ReloadMessage";
    static constexpr const char* kTextPath = "Panel/Message";

    // Shows `text` (lines broken to the panel's width), making the panel when the scene has
    // none. False when the template cannot be loaded; the text then reaches the log only.
    bool Show(engine::Engine& engine, const std::string& text);
    void Hide();
    bool shown() const { return static_cast<bool>(object_); }
    // The text on the panel now, as broken into lines; empty when none is shown.
    std::string text() const;

    // Breaks `text` into lines of at most `columns` characters: at spaces, and inside a word
    // longer than a line (a file's full path) after a '/'.
    static std::string Wrap(const std::string& text, std::size_t columns);

private:
    engine::Handle<engine::SceneObject> object_;
    engine::Handle<engine::Text> text_;
};
