// The runner's script parser: every line is read before anything runs.
#include <cstdlib>
#include <string_view>

#include "ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<ScriptCommand> commands = ScriptParser::Parse(text, "fuzz.txt");
        // Times may not go back, and none is below 0 or not a number.
        double last = 0.0;
        for (const ScriptCommand& command : commands) {
            if (!(command.time >= last)) std::abort();
            last = command.time;
        }
    } catch (const ScriptError& error) {
        // Every refusal names the file and the line.
        if (std::string_view(error.what()).rfind("fuzz.txt:", 0) != 0) std::abort();
    }
    return 0;
}
