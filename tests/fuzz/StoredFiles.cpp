#include "fuzz/StoredFiles.h"

#include <sys/mman.h>
#include <unistd.h>

// Replaces zlib's crc32_z when the program is linked with the linker's --wrap option for that
// symbol.
extern "C" unsigned long __wrap_crc32_z(unsigned long, const uint8_t*, size_t) {
    return 0;
}

std::string fileWith(Input input) {
    static const int s_nFd = memfd_create("input", MFD_CLOEXEC);
    const auto bytes = input.takeRest();
    // Truncating first drops the tail of a longer earlier input. One descriptor serves every call,
    // so the path stays the same while the content changes.
    require(ftruncate(s_nFd, 0) == 0 && pwrite(s_nFd, bytes.data(), bytes.size(), 0) == std::ssize(bytes),
            "the input can be written");
    return "/proc/self/fd/" + std::to_string(s_nFd);
}

ZFileAnalysis::StoredFrame goodFrame() {
    ZFileAnalysis::StoredFrame frame{4, 3, {-500, -1, 0, 1, 2, 3, 50, 60, 70, 800, 900, 1000}, {-900, 0, 0, 80, 900}};
    frame.params.emiss = 98;
    return frame;
}
