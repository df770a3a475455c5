/*
 * Gives dialog tests a fixed release to offer and a way to ask which texts a frame drew, read from
 * the shapes it recorded.
 */
#pragma once
// What the update dialog's tests share: an offered release and the texts a frame painted.
#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/testing/harness.h"
#include "ui_kit/tests/painted_shapes.h"
#include "update/release/release_record.h"

namespace veltrane::update::testing {

// The digest is 64 characters long, like a real SHA-256 in hex, and the URL ends in the same file
// name.
inline Download offered_release() {
    return {"0.2.0", "veltrane-0.2.0-linux-x64.AppImage", 2'500'000, std::string(64, 'a'),
            "https://downloads.ostrelsoftware.com/downloads/veltrane/veltrane-0.2.0-linux-x64.AppImage",
            "linux-x64", "x86_64", "appimage"};
}

inline std::vector<std::string> painted_texts(const toolkit::testing::FrameResult& frame) {
    std::vector<std::string> texts;
    for (const auto& text : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame)))
        texts.push_back(text.galley->job.text);
    return texts;
}

// Matches a whole painted text, so part of a longer label does not count.
inline bool painted(const toolkit::testing::FrameResult& frame, const std::string& text) {
    const auto texts = painted_texts(frame);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace veltrane::update::testing
