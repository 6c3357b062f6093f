/*
 * Puts a wrapped message on a panel in the loaded scene and takes it off again. The panel is made
 * by the first Show and held through handles, so a Show after the scene has dropped it makes
 * another, while a Show with the panel still up just replaces the text. When the panel cannot be
 * made, the reason is logged and the handles stay unset.
 */
#include "designer/ReloadMessage.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/DataError.h"
#include "engine/Engine.h"
#include "engine/ResourceStore.h"
#include "engine/Scene.h"

namespace {
// The panel's text box holds this many characters of its font on a line.
constexpr std::size_t kColumns = 46;
}  // namespace

bool ReloadMessage::Show(engine::Engine& engine, const std::string& text) {
    if (!object_) {
        engine::TemplateRef made;
        try {
            made = engine.resources().LoadTemplate(kTemplatePath);
        } catch (const engine::DataError& error) {
            engine.log().Error(std::string("[HotReload] cannot show the message: ") + error.what());
            return false;
        }
        if (!made) {
            engine.log().Error(std::string("[HotReload] cannot show the message: no object template '") +
                               kTemplatePath + "'");
            return false;
        }
        engine::SceneObject& object = engine.scene().Instantiate(*made, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        engine::SceneObject* holder = object.FindChild(kTextPath);
        engine::Text* label = holder ? holder->FindComponent<engine::Text>() : nullptr;
        if (!label) {
            // The handles are set only once the label is found, so the half-made panel goes at
            // once and the next Show starts over.
            engine.scene().Destroy(object);
            engine.log().Error(std::string("[HotReload] cannot show the message: '") + kTemplatePath + "' has no text at '" +
                               kTextPath + "'");
            return false;
        }
        object_ = &object;
        text_ = label;
    }
    text_->text = Wrap(text, kColumns);
    return true;
}

void ReloadMessage::Hide() {
    if (engine::SceneObject* object = object_.Get()) object->scene().Destroy(*object);
    object_.Reset();
    text_.Reset();
}

std::string ReloadMessage::text() const {
    const engine::Text* label = text_.Get();
    return label ? label->text : std::string();
}

// `columns` must be at least 1, or the loop over a long word would never shorten it. With 10
// columns, "see /home/user/a.txt" becomes "see", "/home/" and "user/a.txt".
std::string ReloadMessage::Wrap(const std::string& text, std::size_t columns) {
    std::string out;
    std::size_t lineLength = 0;
    auto newLine = [&] {
        if (!out.empty() && out.back() == ' ') out.pop_back();
        out += '\n';
        lineLength = 0;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            newLine();
            ++at;
            continue;
        }
        if (text[at] == ' ') {
            // Spaces at the start of a line are dropped, and so is one that finds the line full:
            // the next word starts a new line anyway.
            if (lineLength > 0 && lineLength < columns) {
                out += ' ';
                ++lineLength;
            }
            ++at;
            continue;
        }
        std::size_t end = text.find_first_of(" \n", at);
        if (end == std::string::npos) end = text.size();
        std::string_view word(text.data() + at, end - at);
        if (lineLength > 0 && lineLength + word.size() > columns) newLine();
        // A word longer than a line goes in pieces, broken after a '/' where there is one.
        while (word.size() > columns - lineLength) {
            const std::size_t room = columns - lineLength;
            std::size_t cut = word.substr(0, room).rfind('/');
            // A '/' at the very start is no place to break, since it would stand alone on its
            // line.
            cut = (cut == std::string_view::npos || cut == 0) ? room : cut + 1;
            out.append(word.substr(0, cut));
            word.remove_prefix(cut);
            newLine();
        }
        out.append(word);
        lineLength += word.size();
        at = end;
    }
    return out;
}
