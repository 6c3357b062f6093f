#pragma once

#include <string>

#include "engine/DataValue.h"

namespace engine {

// The one parser of data files. Besides bad syntax it refuses what the rest of the engine
// could not survive or represent, with a DataError naming the file and, where it can, the
// object (the nearest enclosing "name" read so far) and the field:
// - a number beyond a double (1e999), which the syntax allows;
// - nesting deeper than kMaxDepth lists and objects, so that nothing built from the file
//   later recurses deeper than the stack allows.
class DataFileReader {
public:
    // Lists and objects inside each other. An object below another one's "children" costs
    // two levels, so the object trees of one file nest about half as deep; the builder has
    // its own limit for objects (ObjectBuilder::kMaxObjectDepth), which counts template
    // instances too.
    static constexpr int kMaxDepth = 512;

    static DataValue Parse(const std::string& text, const std::string& displayFile);

    // What Parse gives the JSON parser first: the text without the whitespace between its
    // tokens, which the parser must read exactly as the text (the data fuzz target holds it).
    static std::string WithoutSpaceBetweenTokens(const std::string& text);
};

}  // namespace engine
