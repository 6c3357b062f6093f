/*
 * Passes a vibration length in milliseconds straight to the browser.
 */
#include "engine/browser/BrowserHaptics.h"

#include <emscripten/html5.h>

namespace engine::browser {

void BrowserHaptics::Vibrate(int milliseconds) {
    emscripten_vibrate(milliseconds);
}

}  // namespace engine::browser
