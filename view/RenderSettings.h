/*
 * Describes one renderer's drawing options as fixed-width fields, with each mode stored as a plain
 * int32 holding an enum value, so records copy and compare field by field.
 */
#pragma once

#include <cstdint>

namespace niControls {

// How a renderer draws; the renderer collection copies one record into every renderer.
struct RenderSettings
{
    enum RenderMode : std::int32_t
    {
        VERTEX = 0,
        WIRE = 1,
        SOLID = 2
    };
    enum ShadeMode : std::int32_t
    {
        SMOOTH = 0,
        FLAT = 1
    };
    enum BackfaceMode : std::int32_t
    {
        BACKFACE_SHOW = 0,
        BACKFACE_CULL = 1,
        BACKFACE_BLACK = 2
    };
    // Bits of featureFlags, combined with bitwise or; 0x02 and 0x04 are not used here.
    enum FeatureFlag : std::int32_t
    {
        NORMALS_FOR_VERTEX = 0x01,
        BOUNDARY_LINE = 0x08,
        WIRE_OVER_SOLID = 0x10
    };

    std::uint8_t textureOn = 1;
    std::uint8_t lightOn = 1;
    std::int32_t renderMode = SOLID;
    std::int32_t shadeMode = SMOOTH;
    std::int32_t backfaceMode = BACKFACE_BLACK;
    std::int32_t featureFlags = 0;

    // Every field takes part, so changing any single option makes two records unequal.
    friend bool operator==(const RenderSettings& a, const RenderSettings& b)
    {
        return a.textureOn == b.textureOn && a.lightOn == b.lightOn && a.renderMode == b.renderMode &&
               a.shadeMode == b.shadeMode && a.backfaceMode == b.backfaceMode &&
               a.featureFlags == b.featureFlags;
    }
    friend bool operator!=(const RenderSettings& a, const RenderSettings& b) { return !(a == b); }
};

} // namespace niControls
