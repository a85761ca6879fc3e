/*
 * Maps a quality level to limits and cuts a gathered frame down to them. It must run after the
 * lights are sorted and the shadow light is chosen, because it shortens the light list from the
 * end.
 */
#include "platform/render/RenderQuality.h"

#include "platform/render/RenderFrame.h"

#include <algorithm>

namespace hf
{

QualitySettings qualitySettingsFor(int level)
{
    if (level <= 0)
        return {.shadows = false, .particles = false, .maxLights = 3, .resolutionScale = 0.5f};
    if (level == 1)
        return {.shadows = true, .particles = true, .maxLights = 5, .resolutionScale = 0.75f};
    return {.shadows = true, .particles = true, .maxLights = RenderFrame::kMaxLights};
}

void applyQuality(RenderFrame& frame, const QualitySettings& quality)
{
    // Lights come most relevant first: the cap keeps the nearest.
    if (int(frame.lights.size()) > quality.maxLights)
        frame.lights.resize(size_t(std::max(0, quality.maxLights)));
    // The cap may have removed the shadow light itself. Its index would then point past the list,
    // so shadows go off entirely.
    if (!quality.shadows || frame.shadowLight >= int(frame.lights.size()))
    {
        frame.shadowLight = -1;
        for (LightData& light : frame.lights)
            light.shadows = false;
        frame.shadowCasters.clear();
        frame.shadowBatches.clear();
    }
    if (!quality.particles)
        frame.sprites.clear();
    frame.resolutionScale = std::clamp(quality.resolutionScale, 0.25f, 1.0f);
}

} // namespace hf
