// Update service replies as a broken or hostile server may send them: the checks never fail on their own
// account, and a release they accept always names a safe file under the download host.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/vendor_site.h"
#include "update/release/release_platform.h"
#include "update/release/validate_release.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace veltrane::update;
    if (size == 0) return 0;
    const auto row = static_cast<std::uint8_t>(data[0] % kReleasePlatforms.size());
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const CheckResult result = validate_release("veltrane", "1.0.0", row, body);
    if (const auto* update = std::get_if<UpdateAvailable>(&result)) {
        const Download& d = update->download;
        const std::string prefix = std::string(veltrane::kDownloadOrigin) + "/";
        if (d.file_name.find('/') != std::string::npos || d.file_name.rfind("veltrane-", 0) != 0 ||
            d.url.rfind(prefix, 0) != 0 || d.size == 0 || d.size > (std::uint64_t{1} << 32) || d.sha256.size() != 64)
            std::abort();
    }
    return 0;
}
