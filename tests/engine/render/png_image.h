#pragma once
// Loads a PNG written by the render system so tests can look at its pixels.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/math.h"

namespace test {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
    /// The largest difference of one channel.
    int DistanceTo(Rgb o) const {
        return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)});
    }
    static Rgb Of(engine::Color c) {
        return {static_cast<int>(std::lround(c.r * 255.0f)),
                static_cast<int>(std::lround(c.g * 255.0f)),
                static_cast<int>(std::lround(c.b * 255.0f))};
    }
};

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class PngImage {
public:
    explicit PngImage(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) {
            throw std::runtime_error("cannot load " + file.string() + ": " + IMG_GetError());
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!argb) {
            throw std::runtime_error("cannot convert " + file.string());
        }
        width_ = argb->w;
        height_ = argb->h;
        pixels_.resize(static_cast<std::size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y) {
            std::memcpy(
                &pixels_[static_cast<std::size_t>(y) * width_],
                static_cast<const std::uint8_t*>(argb->pixels) + std::ptrdiff_t{y} * argb->pitch,
                static_cast<std::size_t>(width_) * 4);
        }
        SDL_FreeSurface(argb);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const {
        std::uint32_t p = pixels_.at(static_cast<std::size_t>(y) * width_ + x);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    /// Where row `y` of a picture that is level across shows a seam at column `x`: the first
    /// pixel within `reach` of it that differs by more than `tolerance` from the one `reach + 1`
    /// to the left of `x`, as "at X, Y: ... beside ...". Empty when there is none, and also the
    /// pixels `reach + 1` on either side of `x` must agree within the tolerance.
    std::string SeamAt(int x, int y, int reach, int tolerance) const {
        const Rgb left = At(x - reach - 1, y), right = At(x + reach + 1, y);
        auto describe = [&](int at, Rgb seen, Rgb beside) {
            std::ostringstream out;
            out << "at " << at << ", " << y << ": " << seen << " beside " << beside;
            return out.str();
        };
        if (left.DistanceTo(right) > tolerance) {
            return describe(x + reach + 1, right, left) + " (not level across)";
        }
        for (int i = x - reach; i <= x + reach; ++i) {
            if (At(i, y).DistanceTo(left) > tolerance) {
                return describe(i, At(i, y), left);
            }
        }
        return {};
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace test
