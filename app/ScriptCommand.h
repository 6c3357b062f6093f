#pragma once

#include <string>

// One timed line of a runner script, checked and ready to apply.
struct ScriptCommand {
    enum class Kind { Down, Move, Up, Tap, Drag, Press, Call, Focus, Screen, Dump, Quit };

    double time = 0.0;  // simulated unscaled seconds from the start
    int line = 0;
    Kind kind = Kind::Dump;
    float x = 0.0f, y = 0.0f;  // down, move, tap; drag: x is DX, y the seconds it takes; screen: size
    bool flag = false;         // focus
    std::string target;        // press: object; call: object
    std::string operation;     // call
    std::string argument;      // call, as written
    bool hasArgument = false;  // call
};
