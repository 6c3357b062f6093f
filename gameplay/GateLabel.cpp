/*
 * Runs once at creation: the tag on the gate's object picks the form of the text, the NumberScript
 * beside it supplies the value, and GameFeedback's rule picks the frame's colour.
 */
#include "gameplay/GateLabel.h"

#include <cstdlib>
#include <string>

#include "engine/TypeRegistry.h"
#include "gameplay/GameFeedback.h"
#include "gameplay/NumberScript.h"

void GateLabel::OnCreate() {
    const NumberScript* number = object().FindComponent<NumberScript>();
    if (!number) return;
    const int value = number->myNumber;
    std::string text;
    // A value of 5 reads "+5" and -5 reads "-5". The sign is written separately, and widening to
    // long long keeps abs defined for INT32_MIN.
    if (object().CompareTag("Number"))
        text = (value < 0 ? "-" : "+") + std::to_string(std::abs(static_cast<long long>(value)));
    else if (object().CompareTag("Multiplication"))
        text = "x" + std::to_string(value);
    else  // the division template draws its ÷ beside the label, which the font has no glyph for
        text = std::to_string(value);
    if (label) label->text = text;
    if (frame) frame->color = GameFeedback::IsGoodGate(object(), value) ? goodColor : badColor;
}

void GateLabel::Reflect(engine::TypeBuilder<GateLabel>& type) {
    ENGINE_FIELDS(type, label, frame, goodColor, badColor);
}

ENGINE_REFLECT(GateLabel, "GateLabel") { GateLabel::Reflect(type); }
