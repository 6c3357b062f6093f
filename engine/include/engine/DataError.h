#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad content in a data file. The message always names the file, and where known the object
// and the field, so that a designer can find the mistake without a debugger.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string object, std::string field, std::string problem);

    const std::string& file() const { return file_; }
    const std::string& objectName() const { return object_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, object_, field_, problem_;
};

}  // namespace engine
