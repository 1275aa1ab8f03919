/*
 * Averages the frame rate over the last _frameRange frames and shows it as two digits. Each frame
 * FPS_Counter overwrites the oldest slot of its ring and publishes the mean in AverageFPS;
 * FPS_Display reads that field and picks a ready-made string.
 */
#include "studio/Tools/FPS_Counter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.hpp"
#include "engine/ui/Graphic.hpp"

int32_t FPS_Counter::Sample(float dt) {
    if (!(dt > 0.0f)) return 0;  // 0, negative or NaN: no sample
    const double fps = 1.0 / static_cast<double>(dt);
    // Casting a double beyond the int32_t range is undefined, so tiny frame times are capped here.
    if (!(fps < static_cast<double>(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(fps);
}

void FPS_Counter::AddFrame(float dt) {
    if (_frameRange <= 0) _frameRange = 1;
    // A changed range restarts the ring with zeros, so the average climbs: with a range of 4 and
    // frames of 0.125 s it reads 2, 4, 6, then 8.
    if (_fpsBuffer.size() != static_cast<size_t>(_frameRange)) {
        _fpsBuffer.assign(static_cast<size_t>(_frameRange), 0);
        _fpsBufferIndex = 0;
    }
    if (_fpsBufferIndex < 0 || _fpsBufferIndex >= _frameRange) _fpsBufferIndex = 0;
    _fpsBuffer[static_cast<size_t>(_fpsBufferIndex)] = Sample(dt);
    if (++_fpsBufferIndex >= _frameRange) _fpsBufferIndex = 0;
    int64_t sum = 0;  // 64 bits: a ring of large samples never overflows
    for (int32_t v : _fpsBuffer) sum += v;
    AverageFPS = _frameRange < 1 ? 0 : static_cast<int32_t>(sum / _frameRange);
}

void FPS_Counter::OnFrame() { AddFrame(rw::Time::unscaledDeltaTime()); }

FPS_Display::FPS_Display() {
    for (int i = 0; i < 100; ++i)
        _from00To99[static_cast<size_t>(i)] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
}

void FPS_Display::OnCreated() { _fpsCounter = GetComponent<FPS_Counter>(); }

void FPS_Display::OnFrame() {
    if (!_fpsText || !_fpsCounter) return;
    // The table ends at 99, so faster rates show as 99.
    _fpsText->text = _from00To99[static_cast<size_t>(std::clamp(_fpsCounter->AverageFPS, 0, 99))];
}

RW_REGISTER(FPS_Counter, t) {
    t.Field("_frameRange", &FPS_Counter::_frameRange);
    t.Field("AverageFPS", &FPS_Counter::AverageFPS);
}
RW_REGISTER(FPS_Display, t) { t.Field("_fpsText", &FPS_Display::_fpsText); }
