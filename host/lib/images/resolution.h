// The host's resolution is dots per inch in 16.16 fixed point; files carry
// pixels per metre. The module converts with 1665 units to one pixel per
// metre; the host uses the same rule so that a resolution survives a trip
// through a PNG file and back into a BMP file unchanged.
#ifndef HOST_LIB_RESOLUTION_H
#define HOST_LIB_RESOLUTION_H

#include <cstdint>

namespace zq {

constexpr int32_t UNITS_PER_PIXEL_PER_METRE = 1665;

inline int32_t pixelsPerMetreFromResolution(int32_t resolution)
{
    return resolution <= 0 ? 0 : (int32_t)(((int64_t)resolution + 832) / UNITS_PER_PIXEL_PER_METRE);
}

inline int32_t resolutionFromPixelsPerMetre(int64_t pixelsPerMetre)
{
    int64_t units = pixelsPerMetre * UNITS_PER_PIXEL_PER_METRE;
    return units > INT32_MAX ? INT32_MAX : (int32_t)units;
}

inline double dotsPerInchFromPixelsPerMetre(int64_t pixelsPerMetre)
{
    return (double)pixelsPerMetre * 0.0254;
}

}  // namespace zq

#endif  // HOST_LIB_RESOLUTION_H
