// The kit gallery under the test's display writes a PNG of its window's size that is not one flat colour.

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "toolkit/shell/png_image.h"
#include "toolkit/shell/tests/display_fixture.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the child the
// test's own environment, DISPLAY included.
extern char** environ;

namespace veltrane::toolkit::shell {
namespace {

#ifdef KIT_GALLERY_PATH
// Compiled only when the build defines KIT_GALLERY_PATH. The gallery runs as a separate process,
// once per theme and scale, and the file it writes is decoded and checked here.
TEST(DisplayGallery, ScreenshotHasTheWindowSizeAndShowsSomething) {
    if (!test::display_available()) GTEST_SKIP() << "no display";
    struct Case {
        const char* theme;
        const char* scale;
        uint32_t width, height;
    };
    // The sizes are in pixels: 1180 × 760 at scale 2 gives 2360 × 1520.
    for (const Case& c : {Case{"dark", "1", 1180, 760}, Case{"light", "2", 2360, 1520}}) {
        const std::string out = (std::filesystem::temp_directory_path() /
                                 ("gallery-test-" + std::to_string(::getpid()) + c.theme + ".png")).string();
        std::string program = KIT_GALLERY_PATH, page = "shapes";
        std::vector<std::string> args = {program, "--page", page, "--theme", c.theme, "--scale", c.scale, "--screenshot", out};
        std::vector<char*> argv;
        // argv points into the strings of `args`, so `args` must stay alive and unchanged until
        // the spawn; the null pointer ends the list.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;

        std::FILE* file = std::fopen(out.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::vector<uint8_t> bytes;
        // `ch` is an int so that the byte 255 is not taken for EOF.
        for (int ch; (ch = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(ch));
        std::fclose(file);
        std::filesystem::remove(out);
        const auto image = decode_png(bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        std::set<uint32_t> colours;
        // Looks at every 97th pixel, four bytes each. 97 does not divide the row width, so the
        // samples wander across columns instead of staying in a few. The alpha byte is left out.
        for (size_t i = 0; i + 3 < image->bytes.size(); i += 4 * 97) {
            colours.insert(image->bytes[i] | image->bytes[i + 1] << 8 | image->bytes[i + 2] << 16);
        }
        EXPECT_GT(colours.size(), 20u) << c.theme;
    }
}
#endif

}  // namespace
}  // namespace veltrane::toolkit::shell
