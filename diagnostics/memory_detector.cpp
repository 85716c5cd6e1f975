// mallinfo2 walks the allocator's arenas under their locks; once per shown GUI pass that is a few
// microseconds. /proc/self/status is a small text file the kernel fills on each read.

#include "diagnostics/memory_detector.h"

#include <malloc.h>

#include <charconv>
#include <fstream>
#include <string_view>

#include "diagnostics/composite_format.h"

namespace Utility {
namespace {

// Indexed by row without a check, so the order must match both the array ReadFigures returns and
// rects_, and a row must be 0 to 4.
constexpr const char* kFormats[] = {
    QMemoryDetector::TotalAllocMemroyFormation,
    QMemoryDetector::TotalReservedMemoryFormation,
    QMemoryDetector::TotalUnusedReservedMemoryFormation,
    QMemoryDetector::ResidentMemoryFormation,
    QMemoryDetector::PeakResidentMemoryFormation,
};

/// A "Name:   1234 kB" field of /proc/self/status in bytes; 0 when it is missing.
std::uint64_t StatusBytes(std::string_view status, std::string_view name) {
    std::size_t at = 0;
    // The name can also turn up inside a longer field name or a value. A match therefore counts
    // only at the start of a line with a colon straight after it. `at` moves past the name before
    // the test, so a rejected match is not found again.
    while ((at = status.find(name, at)) != std::string_view::npos) {
        const bool lineStart = at == 0 || status[at - 1] == '\n';
        at += name.size();
        if (lineStart && at < status.size() && status[at] == ':') {
            break;
        }
    }
    if (at == std::string_view::npos) {
        return 0;
    }
    // Skips the padding after the colon; from_chars then stops at the blank before the unit.
    // "VmRSS:   1234 kB" gives 1234, returned as 1263616 bytes.
    const std::size_t digits = status.find_first_of("0123456789", at);
    std::uint64_t kilobytes = 0;
    if (digits != std::string_view::npos) {
        std::from_chars(status.data() + digits, status.data() + status.size(), kilobytes);
    }
    return kilobytes * 1024;
}

// A file that cannot be opened yields an empty string, which StatusBytes turns into 0.
std::string ProcessStatus() {
    std::ifstream file("/proc/self/status");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

QMemoryDetector::QMemoryDetector(GUIConsole& console) {
    for (int k = 0; k < 5; ++k) {
        // Rows touch without a gap: their tops are at 20, 40, 60, 80 and 100.
        rects_[k] = {static_cast<float>(x), static_cast<float>(y + k * h), static_cast<float>(w),
                     static_cast<float>(h)};
    }
    // The callback is bound to this object's address, so the detector must not move while the
    // console can still run it.
    console.guiPassCallback.Add(LifeCircleCallback::Of(this, &QMemoryDetector::OnGUI));
}

std::array<std::uint64_t, 5> QMemoryDetector::ReadFigures() {
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
#else
    const struct mallinfo heap = mallinfo();  // emscripten's dlmalloc: int figures
#endif
    const std::string status = ProcessStatus();
    // hblkhd counts blocks mapped straight from the system, which lie outside the arenas, so it is
    // added to both used and reserved. Each field is widened before the addition because the int
    // variant's sum could overflow.
    return {static_cast<std::uint64_t>(heap.uordblks) + static_cast<std::uint64_t>(heap.hblkhd),
            static_cast<std::uint64_t>(heap.arena) + static_cast<std::uint64_t>(heap.hblkhd),
            static_cast<std::uint64_t>(heap.fordblks), StatusBytes(status, "VmRSS"),
            StatusBytes(status, "VmHWM")};
}

std::string QMemoryDetector::Label(int row, std::uint64_t bytes) {
    const float millions = static_cast<float>(bytes) * ByteToM;
    // to_chars writes no terminating zero, so the text's length comes from written.ptr. 5000000
    // bytes is written as "5".
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, millions);
    return Format(kFormats[row], std::string_view(text, written.ptr - text));
}

void QMemoryDetector::OnGUI() {
    const std::array<std::uint64_t, 5> figures = ReadFigures();
    for (int k = 0; k < 5; ++k) {
        GUIConsole::DrawLabel(rects_[k], Label(k, figures[k]));
    }
}

}  // namespace Utility
