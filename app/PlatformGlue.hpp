// Wires the window's events to the input devices and the UI event system.
#pragma once

namespace roadwend {

// Subscribe to the window's SDL events; does nothing in headless runs.
void ConnectPlatformEvents();
void DisconnectPlatformEvents();

}  // namespace roadwend
