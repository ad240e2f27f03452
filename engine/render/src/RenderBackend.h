#pragma once
// The drawing API behind the Renderer service.
#include "FramePlan.h"

#include <cstdint>
#include <vector>

namespace ash::render {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the plan to the window's framebuffer; may correct the statistics.
    virtual void draw(const detail::FramePlan& plan, FrameStats& stats) = 0;
    // Reads back the picture just drawn (RGBA8, rows bottom-up).
    virtual bool capture(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    virtual void finish() {}
    // Whether draw() counts the 3D picture's fragments into FrameStats::fragments.
    virtual void countFragments(bool on) { (void)on; }
};

}  // namespace ash::render
