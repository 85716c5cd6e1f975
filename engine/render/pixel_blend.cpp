#include "engine/render/pixel_blend.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// For a texel of alpha a (neither 0 nor 255) over a pixel, each colour channel becomes
// (s * a >> 8) + (d * (255 - a) >> 8) and the alpha channel (s * 255 >> 8) + (d * (255 - a) >> 8),
// as in SDL's blitter for 32-bit pixels of the same layout.

namespace engine {

namespace {

std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) {
        return d;
    }
    if (a == 255) {
        return s;
    }
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = s >> shift & 0xFF, dc = d >> shift & 0xFF;
        const std::uint32_t weight = shift == 24 ? 255 : a;
        out |= ((sc * weight >> 8) + (dc * (255 - a) >> 8)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
/// Four pixels at `s` over four at `d`.
__m128i BlendFour(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    // The alpha lane (the fourth of each pixel) takes the texel at full weight.
    const __m128i alphaLane = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    auto half = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i weight = _mm_or_si128(a, alphaLane);
        const __m128i rest = _mm_xor_si128(a, lowByte);  // 255 - a
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, weight), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(d16, rest), 8));
    };
    const __m128i mixed =
        _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                         half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaMask);
    __m128i out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
    return _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
}
#endif

/// Twice the signed area of the triangle a, b, c.
long long Cross(PixelPoint a, PixelPoint b, PixelPoint c) {
    return static_cast<long long>(b.x - a.x) * (c.y - a.y) -
           static_cast<long long>(b.y - a.y) * (c.x - a.x);
}

/// Whether points on the edge a to b belong to the triangle: its top and left edges do.
bool TopOrLeft(PixelPoint a, PixelPoint b, bool clockwise) {
    if (clockwise) {
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    }
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

}  // namespace

std::optional<PixelRows> SoftwarePixels::Rows() const {
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(target)) {
        return std::nullopt;
    }
    return PixelRows{static_cast<std::uint32_t*>(target->pixels), target->pitch};
}

PixelClip SoftwarePixels::Clip(SDL_Renderer* renderer) const {
    SDL_Rect bounds{0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) {
            return {0, 0, 0, 0};
        }
    }
    return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

void BlendTriangle(PixelRows target, PixelClip clip, const PixelPoint (&corners)[3],
                   const std::uint32_t (&argb)[3]) {
    // In half pixels, so that pixel centres lie on whole numbers.
    PixelPoint d[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = {corners[i].x * 2, corners[i].y * 2};
    }
    long long area = Cross(d[0], d[1], d[2]);
    if (area == 0) {
        return;
    }
    const int x0 = std::max(clip.x0, (std::min({d[0].x, d[1].x, d[2].x}) >> 1));
    const int y0 = std::max(clip.y0, (std::min({d[0].y, d[1].y, d[2].y}) >> 1));
    const int x1 = std::min(clip.x1, (std::max({d[0].x, d[1].x, d[2].x}) >> 1));
    const int y1 = std::min(clip.y1, (std::max({d[0].y, d[1].y, d[2].y}) >> 1));
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const bool clockwise = area > 0;
    const long long sign = clockwise ? 1 : -1;
    area *= sign;
    // Each edge's function at the first pixel's centre, and its steps a pixel right and down.
    const PixelPoint start{x0 * 2 + 1, y0 * 2 + 1};
    const int edges[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    long long row[3], right[3], down[3], bias[3];
    for (int e = 0; e < 3; ++e) {
        const PixelPoint a = d[edges[e][0]], b = d[edges[e][1]];
        row[e] = sign * Cross(a, b, start);
        right[e] = sign * 2LL * (a.y - b.y);
        down[e] = sign * 2LL * (b.x - a.x);
        bias[e] = TopOrLeft(a, b, clockwise) ? 0 : -1;
    }
    // A colour between the corners' is each channel's mean weighted by the edge functions (whose
    // sum is the area), rounded down: along a row the weighted sum grows by the same step from
    // pixel to pixel, so that the quotient and remainder are carried along, not divided anew.
    const bool uniform = argb[0] == argb[1] && argb[1] == argb[2];
    auto floorDivide = [area](long long n, long long& quotient, long long& remainder) {
        quotient = n / area - (n % area < 0 ? 1 : 0);
        remainder = n - quotient * area;
    };
    struct Channel {
        long long value, remainder, valueStep, remainderStep;
    };
    auto weighted = [&](const long long(&weights)[3], int shift) {
        long long sum = 0;
        for (int i = 0; i < 3; ++i) {
            sum += weights[i] * static_cast<long long>(argb[i] >> shift & 0xFF);
        }
        return sum;
    };
    // Floor and ceiling of a quotient of any signs.
    auto floorOf = [](long long n, long long d) {
        return n / d - ((n % d != 0) && ((n < 0) != (d < 0)) ? 1 : 0);
    };
    for (int y = y0; y < y1; ++y) {
        // The pixels of the row inside every edge, x0 + first to x0 + end: an edge function
        // w + right * i, biased, is not negative.
        long long first = 0, end = x1 - x0;
        for (int e = 0; e < 3; ++e) {
            const long long w = row[e] + bias[e];
            if (right[e] > 0) {
                first = std::max(first, -floorOf(w, right[e]));
            } else if (right[e] < 0) {
                end = std::min(end, floorOf(w, -right[e]) + 1);
            } else if (w < 0) {
                end = 0;
            }
        }
        if (first < end) {
            auto* pixels =
                reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(target.pixels) +
                                                 std::ptrdiff_t{y} * target.pitch) +
                x0;
            long long w[3];
            for (int e = 0; e < 3; ++e) {
                w[e] = row[e] + right[e] * first;
            }
            if (uniform) {
                for (long long i = first; i < end; ++i) {
                    pixels[i] = BlendPixel(argb[0], pixels[i]);
                }
            } else {
                Channel channels[4]{};
                for (int c = 0; c < 4; ++c) {
                    Channel& ch = channels[c];
                    floorDivide(weighted(w, 8 * c), ch.value, ch.remainder);
                    floorDivide(weighted(right, 8 * c), ch.valueStep, ch.remainderStep);
                }
                for (long long i = first; i < end; ++i) {
                    std::uint32_t color = 0;
                    for (int c = 0; c < 4; ++c) {
                        color |= static_cast<std::uint32_t>(channels[c].value) << (8 * c);
                    }
                    pixels[i] = BlendPixel(color, pixels[i]);
                    for (Channel& ch : channels) {
                        ch.value += ch.valueStep;
                        ch.remainder += ch.remainderStep;
                        if (ch.remainder >= area) {
                            ch.remainder -= area;
                            ++ch.value;
                        }
                    }
                }
            }
        }
        for (int e = 0; e < 3; ++e) {
            row[e] += down[e];
        }
    }
}

void BlendOver(ConstPixelRows source, PixelRows target, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const unsigned char*>(source.pixels) +
            std::ptrdiff_t{y} * source.pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(target.pixels) +
                                                   std::ptrdiff_t{y} * target.pitch);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            auto* at = reinterpret_cast<__m128i*>(d + x);
            _mm_storeu_si128(at, BlendFour(texels, _mm_loadu_si128(at)));
        }
#endif
        for (; x < width; ++x) {
            d[x] = BlendPixel(s[x], d[x]);
        }
    }
}

}  // namespace engine
