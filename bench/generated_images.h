// The pictures the benchmark measures, generated in memory from fixed
// seeds so that every run reads and writes the same bytes: a photo, the
// same photo dithered to 256 colours, a flat UI-like screen, a 16-colour
// poster and a 1-bit scanned page.
#ifndef BENCH_GENERATED_IMAGES_H
#define BENCH_GENERATED_IMAGES_H

#include <cstdint>

#include "images/image.h"

namespace zqbench {

zq::Image photoRgb(int32_t width, int32_t height);
// Ordered dithering of photoRgb to a 6x7x6 colour cube and four grays:
// neighbouring pixels rarely share an index.
zq::Image ditheredPhoto8(int32_t width, int32_t height);
// Windows, bars, buttons and lines of text on a few flat colours.
zq::Image flatScreen8(int32_t width, int32_t height);
// The photo posterised to 16 colours, black and white among them, as an
// indexed image the save plans at 4 bits.
zq::Image poster16(int32_t width, int32_t height);
// Columns of text-like strokes on white, with a halftoned picture.
zq::Image scannedPage1(int32_t width, int32_t height);

}  // namespace zqbench

#endif  // BENCH_GENERATED_IMAGES_H
