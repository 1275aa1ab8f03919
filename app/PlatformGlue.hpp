// Wires the window's events to the UI event system (and later the input devices).
#pragma once

namespace roadwend {

// Subscribe to the window's SDL events; does nothing in headless runs.
void ConnectPlatformEvents();
void DisconnectPlatformEvents();

}  // namespace roadwend
