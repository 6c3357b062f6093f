// The number's ten digit models ("digit_0" to "digit_9"), baked from the font when the game is
// built; the digit rows of the player and the enemy draw them by those names.
#include "engine/render/RenderContent.h"

namespace {

[[maybe_unused]] const bool kDigitModels = (engine::RenderContent::Global().AddBakedModel("Models/Digits.glb"), true);

}  // namespace
