#pragma once
// The error of every audition edit: the code is always "invalid_argument" and the subject names what was
// refused.

#include <cstdint>
#include <string_view>

namespace veltrane {

enum class ApiSubject : uint8_t {
    Curve,     // a Patch handed in is not valid
    Program,   // a Program that would result is not valid
    Preset,    // a factory preset index is 72 or more
    Value,     // a parameter value is not finite
    Position,  // a morph position is not finite
    Audition,  // an audition session refuses the command
};

struct ApiError {
    std::string_view code;     // always "invalid_argument"
    std::string_view subject;  // "curve", "program", "preset", "value", "position" or "audition"

    friend bool operator==(const ApiError&, const ApiError&) = default;
};

constexpr std::string_view api_subject_text(ApiSubject subject) {
    switch (subject) {
        case ApiSubject::Curve: return "curve";
        case ApiSubject::Program: return "program";
        case ApiSubject::Preset: return "preset";
        case ApiSubject::Value: return "value";
        case ApiSubject::Position: return "position";
        case ApiSubject::Audition: return "audition";
    }
    return "audition";  // not reached: every subject is listed above
}

constexpr ApiError invalid_argument(ApiSubject subject) { return {"invalid_argument", api_subject_text(subject)}; }

}  // namespace veltrane
