/*
 * Carries a data problem both as one readable message and as its separate parts.
 */
#include "engine/DataError.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& object, const std::string& field,
                    const std::string& problem) {
    // Empty parts are skipped: a.json, Door, no field and "is bad" give "a.json: object 'Door': is
    // bad".
    std::string text = file.empty() ? std::string("data") : file;
    if (!object.empty()) text += ": object '" + object + "'";
    if (!field.empty()) text += ": field '" + field + "'";
    return text + ": " + problem;
}
}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved.
DataError::DataError(std::string file, std::string object, std::string field, std::string problem)
    : std::runtime_error(Compose(file, object, field, problem)),
      file_(std::move(file)),
      object_(std::move(object)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

}  // namespace engine
