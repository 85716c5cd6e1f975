#pragma once
// The console's five memory rows, in millions of bytes. This platform's figures stand in for the
// host's memory statistics:
//   0 "Alloc Memory"    bytes the C allocator has handed out and not had back
//                       (mallinfo2: uordblks + hblkhd)
//   1 "Reserved Memory" bytes the C allocator holds from the system (mallinfo2: arena + hblkhd)
//   2 "Unused Reserved" the part of those not handed out (mallinfo2: fordblks)
//   3 "Resident Memory" the whole process's memory in RAM now (/proc/self/status VmRSS)
//   4 "Peak Resident"   the most it has had in RAM (/proc/self/status VmHWM)
// A figure that can't be read shows as 0; under a sanitizer, whose allocator stands in for glibc's,
// rows 0 to 2 read 0. Registers its step with the console that owns it; main
// thread only.

#include <array>
#include <cstdint>
#include <string>

#include "diagnostics/gui_console.h"

namespace Utility {

class QMemoryDetector {
public:
    static constexpr const char* TotalAllocMemroyFormation = "Alloc Memory : {0}M";
    static constexpr const char* TotalReservedMemoryFormation = "Reserved Memory : {0}M";
    static constexpr const char* TotalUnusedReservedMemoryFormation = "Unused Reserved: {0}M";
    static constexpr const char* ResidentMemoryFormation = "Resident Memory : {0}M";
    static constexpr const char* PeakResidentMemoryFormation = "Peak Resident : {0}M";
    static constexpr float ByteToM = 0.000001f;
    static constexpr std::int32_t x = 150;
    static constexpr std::int32_t y = 20;
    static constexpr std::int32_t w = 200;
    static constexpr std::int32_t h = 20;

    /// Builds the five rectangles and adds the rows to the console's guiPassCallback. `console`
    /// must outlive the detector (it owns it).
    explicit QMemoryDetector(GUIConsole& console);

    /// The five figures in bytes, read now, in row order.
    static std::array<std::uint64_t, 5> ReadFigures();
    /// Row `row`'s text for a figure of `bytes`: its format with {0} replaced by the figure in
    /// millions of bytes, as a float in its shortest form.
    static std::string Label(int row, std::uint64_t bytes);
    const std::array<ScreenRect, 5>& Rects() const { return rects_; }

private:
    void OnGUI();

    std::array<ScreenRect, 5> rects_;
};

}  // namespace Utility
