// The program's notices against what the build ships: every shared library in the NEEDED entries of the
// program and the plug-in (but the C and C++ runtime, the loader and the system's OpenGL and X11 client
// libraries), every font file the tree embeds and every header-only library compiled in has an entry, and
// no entry names something that no longer ships. The list beside the text says which entry covers what.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/utsname.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/notices/program_notices.h"
#include "base/test_support/sanitizer_build.h"
#include "ui_kit/dialogs/notices/notices_text.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The DT_NEEDED names of a 64-bit ELF file, read from its dynamic section.
std::vector<std::string> needed_libraries(const fs::path& path) {
    const std::string bytes = read_file(path);
    std::vector<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) {
        ADD_FAILURE() << path << " is not an ELF file";
        return names;
    }
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const auto section = [&](size_t index) {
        Elf64_Shdr s;
        std::memcpy(&s, bytes.data() + header.e_shoff + index * header.e_shentsize, sizeof s);
        return s;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        const Elf64_Shdr strings = section(dynamic.sh_link);
        for (size_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, bytes.data() + dynamic.sh_offset + at, sizeof entry);
            if (entry.d_tag == DT_NEEDED) names.emplace_back(bytes.data() + strings.sh_offset + entry.d_un.d_val);
        }
    }
    return names;
}

// Libraries of the system itself, which the notices leave out, and the sanitizers' runtimes in a sanitizer build.
bool system_library(const std::string& soname) {
    static const std::regex system(
        R"(^(libc|libm|libdl|librt|libpthread|libstdc\+\+|libgcc_s|ld-linux-x86-64|ld-linux-aarch64|libOpenGL|libGL|libGLX|libEGL|libX11|libxcb|libxcb-[a-z]+)\.so.*)");
    static const std::regex sanitizer_runtime(R"(^lib(asan|ubsan|tsan|lsan)\.so.*)");
    return std::regex_match(soname, system) ||
           (test_support::kSanitizerBuild && std::regex_match(soname, sanitizer_runtime));
}

struct ShippedList {
    std::map<std::string, std::string> libraries, fonts, compiled;  // what → heading
    std::set<std::string> notes;
};

ShippedList read_shipped_list() {
    std::istringstream lines(read_file(fs::path(VELTRANE_SOURCE_DIR) / "app/notices/shipped_parts.txt"));
    static const std::regex row(R"(^(library|font|compiled) (\S+) = (.+)$|^note = (.+)$)");
    ShippedList list;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::smatch m;
        if (!std::regex_match(line, m, row)) {
            ADD_FAILURE() << "unreadable line: " << line;
            continue;
        }
        if (m[4].matched) list.notes.insert(m[4]);
        else if (m[1] == "library") list.libraries[m[2]] = m[3];
        else if (m[1] == "font") list.fonts[m[2]] = m[3];
        else list.compiled[m[2]] = m[3];
    }
    return list;
}

// The font files named in the build files of the libraries that embed fonts.
std::set<std::string> embedded_fonts() {
    static const std::regex font(R"(/usr/share/fonts/[^\s)]+\.(ttf|otf|ttc))");
    std::set<std::string> fonts;
    for (const char* folder : {"toolkit", "ui_kit", "studio_kit", "app"}) {
        const std::string cmake = read_file(fs::path(VELTRANE_SOURCE_DIR) / folder / "CMakeLists.txt");
        for (std::sregex_iterator it(cmake.begin(), cmake.end(), font), end; it != end; ++it) fonts.insert(it->str());
    }
    return fonts;
}

// The header-only libraries (by their include folder) that the shipped code includes, tests, tools and
// benchmarks aside.
std::set<std::string> compiled_in_libraries() {
    static const std::regex include(R"(#include <(rapidjson|stb|nlohmann|glm|boost)/[^>]+>)");
    std::set<std::string> headers;
    for (const char* folder : {"base", "platform", "core", "engine", "toolkit", "ui_kit", "studio_kit", "app", "plugin",
                               "raster", "update"}) {
        for (const auto& file : fs::recursive_directory_iterator(fs::path(VELTRANE_SOURCE_DIR) / folder)) {
            const std::string path = file.path().string();
            if (!file.is_regular_file() || path.find("/tests/") != std::string::npos ||
                path.find("/testing/") != std::string::npos || path.find("/fuzz/") != std::string::npos) continue;
            const std::string ext = file.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string text = read_file(file.path());
            for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) headers.insert((*it)[1]);
        }
    }
    return headers;
}

std::set<std::string> shipped_libraries() {
    utsname names{};
    EXPECT_EQ(uname(&names), 0);
    const fs::path bin = fs::path(VELTRANE_BINARY_DIR) / "bin";
    const fs::path plugin = bin / "Veltrane.vst3/Contents" / (std::string(names.machine) + "-linux") / "Veltrane.so";
    std::set<std::string> libraries;
    for (const fs::path& binary : {bin / "veltrane", plugin}) {
        for (const std::string& soname : needed_libraries(binary)) {
            if (!system_library(soname)) libraries.insert(soname);
        }
    }
    return libraries;
}

// Every item that ships is on the list; every item on the list still ships.
void expect_same_items(const std::map<std::string, std::string>& listed, const std::set<std::string>& shipped,
                       const char* kind) {
    for (const std::string& item : shipped) EXPECT_TRUE(listed.contains(item)) << kind << " without a notice: " << item;
    for (const auto& [item, heading] : listed) {
        EXPECT_TRUE(shipped.contains(item)) << kind << " no longer ships: " << item << " (" << heading << ")";
    }
}

TEST(ProgramNotices, EveryShippedPartHasAnEntryAndEveryEntryShips) {
    const ShippedList list = read_shipped_list();
    expect_same_items(list.libraries, shipped_libraries(), "library");
    expect_same_items(list.fonts, embedded_fonts(), "font");
    expect_same_items(list.compiled, compiled_in_libraries(), "compiled-in library");

    std::set<std::string> covering(list.notes);
    for (const auto* items : {&list.libraries, &list.fonts, &list.compiled}) {
        for (const auto& [item, heading] : *items) covering.insert(heading);
    }
    std::set<std::string> titles;
    for (const ui_kit::NoticeEntry& entry : ui_kit::parse_notices(program_notices_text())) {
        EXPECT_FALSE(entry.licence.has_value()) << "the program's headings carry no tags: " << entry.title;
        EXPECT_FALSE(entry.body.empty()) << entry.title;
        EXPECT_TRUE(titles.insert(std::string(entry.title)).second) << "twice: " << entry.title;
        EXPECT_TRUE(covering.contains(std::string(entry.title))) << "an entry for nothing that ships: " << entry.title;
    }
    for (const std::string& heading : covering) EXPECT_TRUE(titles.contains(heading)) << "no entry: " << heading;
}

TEST(ProgramNotices, TheBuiltInTextIsTheFileAndCarriesTheWholeFontLicence) {
    const std::string_view text = program_notices_text();
    EXPECT_TRUE(text == read_file(fs::path(VELTRANE_SOURCE_DIR) / "app/notices/program_notices.txt"))
        << "the program carries another text than app/notices/program_notices.txt";
    for (const char* part : {"PREAMBLE", "DEFINITIONS", "PERMISSION & CONDITIONS", "TERMINATION", "DISCLAIMER",
                             "VST is a trademark of Steinberg Media Technologies GmbH"}) {
        EXPECT_NE(text.find(part), std::string_view::npos) << part;
    }
}

}  // namespace
}  // namespace veltrane
