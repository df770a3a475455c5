#include "ui_kit/fonts/cjk_font.h"
#include "ui_kit/fonts/tests/font_references.h"

#include <brotli/encode.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace veltrane::ui_kit {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }
// A tiny stand-in font: the OpenType signature, then a label naming where it was placed.
std::vector<uint8_t> font(std::string_view label) {
    // Four signature bytes and eight dots make twelve, the shortest length has_font_signature
    // accepts; label() cuts at the same offset, so the two numbers must change together.
    std::string text = "OTTO........";
    text += label;
    return bytes_of(text);
}

std::vector<uint8_t> brotli_packed(const std::vector<uint8_t>& bytes) {
    // The buffer starts at the encoder's worst case; the call then lowers `size` to the bytes
    // really written, and the resize below trims the unused tail.
    std::vector<uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()));
    size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(1, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(),
                                      &size, out.data()));
    out.resize(size);
    return out;
}

// A temporary folder for one case, deleted with its contents when the case ends. The program sits
// in a/b/c/d/e/f/bin, deep enough to test the upward search: f is one level above it, b is five
// and a is six, so a/b/fonts and a/fonts lie on either side of the limit.
struct Tree {
    fs::path root;
    Tree() {
        std::string pattern = (fs::temp_directory_path() / "veltrane-cjk-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the writable buffer of a local string;
        // the name it makes is unique, which keeps parallel runs apart.
        root = ::mkdtemp(pattern.data());
        fs::create_directories(root / "a/b/c/d/e/f/bin");
        fs::create_directories(root / "plugins/x");
    }
    ~Tree() { fs::remove_all(root); }
    fs::path program() const { return root / "a/b/c/d/e/f/bin"; }
    void write(const fs::path& relative, const std::vector<uint8_t>& bytes) const {
        fs::create_directories((root / relative).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the search opens it.
        std::ofstream(root / relative, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
    }
};

std::string label(const CjkFontBytes& found) {
    if (found.empty()) return "none";
    const std::string text(found.bytes->begin(), found.bytes->end());
    // Drops the twelve-byte prefix: "OTTO........own" gives "own".
    return text.substr(12);
}

TEST(CjkFontSearch, SearchOrderTable) {
    const auto own_copy = brotli_packed(font("own"));
    // Starts with a valid signature and unpacks to 1024 bytes over the cap, so only the size limit
    // can reject it; the long run of zeros packs very small.
    const auto big_zeros = [] {
        std::vector<uint8_t> bytes = font("bomb");
        bytes.resize(kMaxFontBytes + 1024, 0);
        return brotli_packed(bytes);
    }();
    const std::string br = "NotoSansCJKsc-Regular.otf.br", otf = "NotoSansCJKsc-Regular.otf";
    struct Case {
        const char* name;
        std::function<void(const Tree&)> plant;
        std::string expected;
        // Rows that leave this out keep the program's own copy as a fallback; the last two turn it
        // off, since otherwise the search would never get as far as the system folder or an empty
        // result.
        bool with_own_copy = true;
    };
    const Case cases[] = {
        {"With no files anywhere, the program's own copy is used.", [](const Tree&) {}, "own"},
        {"relative folders before names, .br before .otf",
         [&](const Tree& t) {
             // Three files settle two questions at once: Resources/fonts beats fonts, and inside
             // Resources/fonts the packed file beats the plain one.
             t.write("a/b/c/d/e/f/bin/Resources/fonts/" + br, brotli_packed(font("resources-br")));
             t.write("a/b/c/d/e/f/bin/fonts/" + otf, font("fonts-otf"));
             t.write("a/b/c/d/e/f/bin/Resources/fonts/" + otf, font("resources-otf"));
         },
         "resources-br"},
        {"share/ostrel-software/fonts comes first",
         [&](const Tree& t) {
             // The plain file here wins over a packed one in Resources/fonts, so the folder's rank
             // counts before the file's form.
             t.write("a/b/c/d/e/f/bin/share/ostrel-software/fonts/" + otf, font("share"));
             t.write("a/b/c/d/e/f/bin/Resources/fonts/" + br, brotli_packed(font("resources-br")));
         },
         "share"},
        {"a .br that is not brotli gives way to the .otf beside it",
         [&](const Tree& t) {
             t.write("a/b/c/d/e/f/bin/fonts/" + br, bytes_of("not brotli at all, honestly"));
             t.write("a/b/c/d/e/f/bin/fonts/" + otf, font("beside"));
         },
         "beside"},
        {"five levels above is searched", [&](const Tree& t) { t.write("a/b/fonts/" + otf, font("five-up")); },
         "five-up"},
        {"six levels above is not", [&](const Tree& t) { t.write("a/fonts/" + otf, font("six-up")); }, "own"},
        {"nearer folders win", [&](const Tree& t) {
             t.write("a/b/fonts/" + otf, font("five-up"));
             t.write("a/b/c/d/e/f/fonts/" + otf, font("one-up"));
         }, "one-up"},
        {"a text file and a short file with the right name are skipped",
         [&](const Tree& t) {
             // The two bad files fail for different reasons: the first is long enough but has no
             // font tag, the second has the tag but only four bytes. Resources and resources are
             // separate folders only on a case-sensitive file system.
             t.write("a/b/c/d/e/f/bin/Resources/fonts/" + otf, bytes_of("just some words in a file"));
             t.write("a/b/c/d/e/f/bin/resources/fonts/" + otf, bytes_of("OTTO"));
             t.write("a/b/c/d/e/f/bin/fonts/" + otf, font("good"));
         },
         "good"},
        {"caps: over-expanding .br, FIFO, folder and oversized file are skipped",
         [&](const Tree& t) {
             // Every candidate ahead of resources/fonts is a trap, in search order: a packed file
             // that unpacks past the cap, a folder with a font's name, a FIFO, and a file one byte
             // too large.
             t.write("a/b/c/d/e/f/bin/share/ostrel-software/fonts/" + br, big_zeros);
             fs::create_directories(t.program() / "share/ostrel-software/fonts" / otf);
             fs::create_directories(t.program() / "Resources/fonts");
             // Opening a FIFO for reading normally blocks until a writer appears, so a search that
             // did so would hang here instead of failing.
             ASSERT_EQ(::mkfifo((t.program() / "Resources/fonts" / br).c_str(), 0600), 0);
             t.write("a/b/c/d/e/f/bin/Resources/fonts/" + otf, font("x"));
             // Growing the file keeps its valid signature and fills the rest with zeros, so its
             // size is the only reason to skip it.
             fs::resize_file(t.program() / "Resources/fonts" / otf, kMaxFontBytes + 1);
             t.write("a/b/c/d/e/f/bin/resources/fonts/" + otf, font("after-the-traps"));
         },
         "after-the-traps"},
        {"the module folder comes before the executable's",
         [&](const Tree& t) {
             t.write("plugins/x/fonts/" + otf, font("module"));
             t.write("a/b/c/d/e/f/bin/fonts/" + otf, font("executable"));
         },
         "module"},
        {"the system collection is the last resort",
         [&](const Tree& t) { t.write("system/NotoSansCJK-Regular.ttc", bytes_of("ttcf........system")); },
         "system", false},
        {"nothing anywhere gives none", [](const Tree&) {}, "none", false},
    };
    for (const Case& c : cases) {
        Tree tree;
        c.plant(tree);
        CjkFontSearch search;
        search.executable_folder = tree.program();
        // The case's name decides whether a module folder is set, so renaming a row can change
        // what it tests.
        if (std::string(c.name).find("module") != std::string::npos) search.module_folder = tree.root / "plugins/x";
        if (c.with_own_copy) search.own_copy = own_copy;
        // Kept inside the tree so that fonts installed on the machine cannot decide a result; in
        // all rows but one this folder does not exist, and the search has to cope with that.
        search.system_font_folders = {tree.root / "system"};
        EXPECT_EQ(label(load_cjk_font(search)), c.expected) << c.name;
    }
}

TEST(CjkFontSearch, SignatureNeedsTwelveBytesAndAKnownTag) {
    EXPECT_TRUE(has_font_signature(bytes_of("ttcf12345678")));
    // The bytes 0, 1, 0, 0 are the version number that opens a TrueType font.
    EXPECT_TRUE(has_font_signature(std::vector<uint8_t>{0, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(has_font_signature(bytes_of("true12345678")));
    // A known tag with eleven bytes in all, one too few; the next line has the length but a tag
    // that is not accepted.
    EXPECT_FALSE(has_font_signature(bytes_of("OTTO1234567")));
    EXPECT_FALSE(has_font_signature(bytes_of("wOFF12345678")));
}

// Both threads may make the first call at once, and both must get the same object. Each writes its
// own slot, and the joins make the slots readable here without a lock.
TEST(CjkFontSearch, ThisProgramFindsOneFontOnceForEveryThread) {
    const CjkFontBytes* seen[2] = {};
    std::thread first([&] { seen[0] = &cjk_font_bytes(); });
    std::thread second([&] { seen[1] = &cjk_font_bytes(); });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], seen[1]);
    // Compares the pointers, so a second load with equal contents would still fail.
    EXPECT_EQ(seen[0]->bytes, cjk_font_bytes().bytes);
    // No font lies beside the test program, so its own copy is used: the system's collection, byte for byte.
    ASSERT_FALSE(cjk_font_bytes().empty());
    EXPECT_EQ(*cjk_font_bytes().bytes, read_font_file(kSystemCjk));
}

}  // namespace
}  // namespace veltrane::ui_kit
