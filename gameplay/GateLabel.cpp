#include "gameplay/GateLabel.h"

#include <cstdlib>
#include <string>

#include "engine/TypeRegistry.h"
#include "gameplay/GameFeedback.h"
#include "gameplay/NumberScript.h"

namespace {

// The advance of a label's character in ems, a little over the UI font's bold glyphs: the
// labels hold only digits and the signs of the operations.
float AdvanceEms(char c) {
    switch (c) {
        case '+': return 0.86f;
        case '-': return 0.44f;
        case 'x': return 0.68f;
        default: return 0.72f;
    }
}

}  // namespace

void GateLabel::OnCreate() {
    const NumberScript* number = object().FindComponent<NumberScript>();
    if (!number) return;
    const int value = number->myNumber;
    std::string text;
    if (object().CompareTag("Number"))
        text = (value < 0 ? "-" : "+") + std::to_string(std::abs(static_cast<long long>(value)));
    else if (object().CompareTag("Multiplication"))
        text = "x" + std::to_string(value);
    else  // the division template draws its ÷ beside the label, which the font has no glyph for
        text = std::to_string(value);
    if (label) {
        label->text = text;
        float ems = 2.0f * label->outlineWidth;
        for (const char c : text) ems += AdvanceEms(c);
        if (width > 0.0f && label->size * ems > width) label->size = width / ems;
    }
    if (frame) frame->color = GameFeedback::IsGoodGate(object(), value) ? goodColor : badColor;
}

void GateLabel::Reflect(engine::TypeBuilder<GateLabel>& type) {
    ENGINE_FIELDS(type, label, frame, goodColor, badColor, width);
}

ENGINE_REFLECT(GateLabel, "GateLabel") { GateLabel::Reflect(type); }
