#pragma once

namespace carrivane {

// Colour family of the status LEDs (TTILed).
enum class TLedColor { Green, Yellow, Red };

} // namespace carrivane
