/*
 * Scans the arguments once and erases the window's options in place, leaving the others in their
 * order.
 */
#include "WindowOptions.h"

#include <set>

#include "RunnerOptions.h"

WindowOptions WindowOptions::Take(std::vector<std::string>& arguments) {
    WindowOptions options;
    std::set<std::string> seen;
    for (auto it = arguments.begin(); it != arguments.end();) {
        if (*it == "--gles") {
            options.gles = true;
            it = arguments.erase(it);
        } else if (*it == "--uncapped") {
            options.uncapped = true;
            it = arguments.erase(it);
        } else if (*it == "--screenshot") {
            // The end test comes first, as it[1] must not be read past the last argument.
            if (it + 1 == arguments.end() || it[1].empty()) throw UsageError("--screenshot needs a file name");
            RefuseRepeatedOption(seen, *it);
            options.screenshot = RefuseOptionAsValue(*it, it[1]);
            // Option and value go together: "--screenshot a.png x" leaves "x".
            it = arguments.erase(it, it + 2);
        } else {
            ++it;
        }
    }
    return options;
}
