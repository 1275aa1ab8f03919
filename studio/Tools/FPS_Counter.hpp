// A frame-rate counter over a ring of the last frames, and its display.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace rw {
class Text;
}

class FPS_Counter : public rw::Component {
    RW_TYPE(FPS_Counter, rw::Component)
public:
    int32_t _frameRange = 60;  // frames averaged
    int32_t AverageFPS = 0;    // frames per second over the ring
    std::vector<int32_t> _fpsBuffer;
    int32_t _fpsBufferIndex = 0;

    // One frame's sample: the whole frames per second of a frame time; 0 for a time of 0 or less.
    static int32_t Sample(float unscaledFrameSeconds);
    // Adds one frame of this length to the ring and recomputes the average.
    void AddFrame(float unscaledFrameSeconds);

    void OnFrame() override;
};

class FPS_Display : public rw::Component {
    RW_TYPE(FPS_Display, rw::Component)
public:
    FPS_Display();

    rw::Ref<rw::Text> _fpsText;                // authored
    rw::Ref<FPS_Counter> _fpsCounter;          // the counter on the same object, taken on creation
    std::array<std::string, 100> _from00To99;  // "00" .. "99", so no text is formatted per frame

    void OnCreated() override;
    void OnFrame() override;
};
