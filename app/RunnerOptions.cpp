/*
 * Turns the command line into a RunnerOptions, or throws UsageError at the first argument it
 * cannot act on. Parse goes through the arguments once, left to right: it takes an option's name,
 * then has the reader hand over the value that follows, and converts and checks that value before
 * storing it. Numbers must use up their whole text, and the paths of --data and --home are checked
 * against the file system here, before a run starts. Options that are not given keep the defaults
 * of the struct.
 */
#include "RunnerOptions.h"

#include <charconv>
#include <cmath>
#include <set>

namespace {

// A cursor over the caller's argument list. It keeps a reference and hands out references into
// that list, so the list must outlive the reader and stay unchanged while it is read.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    bool Done() const { return next_ >= arguments_.size(); }
    // Checks no bounds: callers ask Done() first.
    const std::string& Take() { return arguments_[next_++]; }
    // --data is the one option that may come again: its roots overlay one another in order.
    const std::string& Roots(const std::string& option) {
        if (Done()) throw UsageError(option + " needs a value");
        return RefuseOptionAsValue(option, Take());
    }
    // The end of the list is tested before the repeat, so "--dt 0.1 --dt" is reported as a missing
    // value, not as a second --dt.
    const std::string& Value(const std::string& option) {
        if (Done()) throw UsageError(option + " needs a value");
        RefuseRepeatedOption(seen_, option);
        return RefuseOptionAsValue(option, Take());
    }

private:
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
    // Holds only options read through Value(). Flags such as --headless are not entered, and
    // giving one twice just sets it again.
    std::set<std::string> seen_;
};

double ParseSeconds(const std::string& option, const std::string& text) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "3s" yields 3 with `end` short of
    // the text's end, and is refused. It also reads "inf" and "nan", which the isfinite test turns
    // away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0.0)
        throw UsageError(option + " needs a number of seconds of 0 or more, not '" + text + "'");
    return value;
}

std::uint64_t ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An unsigned from_chars takes no minus sign, so "-1" is an error and does not wrap round;
    // 18446744073709551616 is one too large and comes back as out of range.
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError("--seed needs a whole number from 0 to 18446744073709551615, not '" + text + "'");
    return value;
}

std::filesystem::path ExistingDirectory(const std::string& option, const std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_directory(text, error))
        throw UsageError(option + " needs an existing directory, not '" + text + "'");
    return text;
}

// The home is made at the first save if it is not there; one that is a file, or lies below a
// file, could never hold the progress, and the game would play a whole session to lose it.
std::filesystem::path UsableHome(const std::string& text) {
    if (text.empty()) throw UsageError("--home needs a directory");
    // Climbs from the path towards the root until something exists. For "saves/run1" with neither
    // there, it tries "saves/run1", then "saves", then the empty parent ends the loop and the path
    // is accepted.
    for (std::filesystem::path at = text; !at.empty(); at = at.parent_path()) {
        std::error_code error;
        const std::filesystem::file_type type = std::filesystem::status(at, error).type();
        if (type == std::filesystem::file_type::directory) break;
        if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none)
            throw UsageError("--home needs a directory, and '" + at.string() + "' is a file");
        // The root is its own parent, so without this the climb would never end.
        if (at == at.parent_path()) break;
    }
    return text;
}

}  // namespace

void RefuseRepeatedOption(std::set<std::string>& seen, const std::string& option) {
    // insert() reports false in `second` when the name was already in the set.
    if (!seen.insert(option).second)
        throw UsageError(option + " is given twice: give it once (which of the two was meant?)");
}

// Only two dashes count as an option, so "-" still passes as a value for --trace. The result is
// the very reference passed in, not a copy.
const std::string& RefuseOptionAsValue(const std::string& option, const std::string& value) {
    if (value.starts_with("--")) throw UsageError(option + " needs a value, and '" + value + "' is an option");
    return value;
}

RunnerOptions RunnerOptions::Parse(const std::vector<std::string>& arguments) {
    RunnerOptions options;
    ArgumentReader reader(arguments);
    while (!reader.Done()) {
        const std::string& option = reader.Take();
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--validate") {
            options.validate = true;
        } else if (option == "--help" || option == "-h") {
            // Parsing goes on after --help, so a bad argument later in the line still throws.
            options.help = true;
        } else if (option == "--dt") {
            const std::string& text = reader.Value(option);
            double dt = 0.0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dt);
            // The clock adds the frame time as a 32-bit float: a value that becomes 0 or a
            // denormal there never reaches --until or a script time, and infinity breaks every
            // clock and tween. Within this range every frame moves time on by a normal float.
            if (error != std::errc() || end != text.data() + text.size() || !(dt >= kMinimumDt && dt <= kMaximumDt))
                throw UsageError("--dt needs a frame time from 0.0001 to 1 seconds, not '" + text + "'");
            // Narrowed only after the range test: 0.0001 as a float is slightly below the double
            // 0.0001, and testing the float would refuse the smallest value allowed.
            options.dt = static_cast<float>(dt);
        } else if (option == "--data") {
            options.dataRoots.push_back(ExistingDirectory(option, reader.Roots(option)));
        } else if (option == "--home") {
            options.home = UsableHome(reader.Value(option));
        } else if (option == "--seed") {
            options.seed = ParseSeed(reader.Value(option));
        } else if (option == "--until") {
            options.until = ParseSeconds(option, reader.Value(option));
        } else if (option == "--script") {
            options.script = reader.Value(option);
            // An empty argument does not begin with "--" and so gets through the reader; --trace
            // and --scene test for it in the same way.
            if (options.script.empty()) throw UsageError("--script needs a file name");
        } else if (option == "--trace") {
            options.trace = reader.Value(option);
            if (options.trace.empty()) throw UsageError("--trace needs a file name or -");
        } else if (option == "--scene") {
            options.scene = reader.Value(option);
            if (options.scene.empty()) throw UsageError("--scene needs a scene name");
        } else {
            throw UsageError("unknown argument '" + option + "' (see --help)");
        }
    }
    return options;
}

// The --dt range and the defaults are written out as text here, and the range again in Parse's
// message, so they must be changed together with the constants in RunnerOptions.
const char* RunnerOptions::HelpText() {
    return "usage: digit-runner [options]\n"
           "  --headless        no window and no audio device; fixed frame time, as fast as possible\n"
           "  --dt SECONDS      fixed frame time from 0.0001 to 1, default 1/30\n"
           "  --data DIR        resource root overlaid on the shipped assets (repeatable, in order)\n"
           "  --home DIR        where the preferences and analytics files live\n"
           "  --seed N          seed of the engine's random generator, default 0\n"
           "  --until SECONDS   quit after this much simulated time\n"
           "  --script FILE     timed input, one 'SECONDS COMMAND [ARGS]' a line\n"
           "  --trace FILE|-    write the trace, one JSON object a line ('-': standard output)\n"
           "  --scene NAME      start Scenes/NAME instead of the boot scene\n"
           "  --validate        check every scene, template and data asset in the roots, then exit\n"
           "  --screenshot FILE write the last frame as a PNG when the run ends (window only)\n"
           "  --gles            window only: a GLES 3.0 context, as the browser build has\n"
           "  --uncapped        window only: no vertical sync or frame cap; prints the frame rate at exit\n"
           "  --help            this text\n"
           "Script commands: down X Y, move X Y, up, tap X Y, drag DX SECONDS, press NAME,\n"
           "call OBJECT OPERATION [ARG], focus true|false, screen W H, dump, quit. See docs/runner.md.\n";
}
