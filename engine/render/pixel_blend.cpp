#include "engine/render/pixel_blend.h"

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

}  // namespace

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
