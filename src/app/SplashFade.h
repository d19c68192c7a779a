#pragma once

#include <cstdint>

namespace zelvo {

// The start-up splash's fade-in: `Alpha` climbs by 6 every 10 ms tick from 0;
// the tick on which it passes `MaxAlpha` makes the splash opaque and ends the fade.
class SplashFade {
public:
    static constexpr int kTickMs = 10;
    static constexpr int kStep = 6;
    static constexpr int kHoldMs = 500;  // from the end of the fade to the splash vanishing

    struct Tick {
        int opacity;    // what SetWindowAlpha receives on this tick
        bool finished;  // the fade-in ended on this tick
    };

    Tick advance();

    int16_t Alpha = 0;
    int16_t MaxAlpha = 255;
};

// Status of `SetWindowAlpha`: 1 when alpha is outside 0..255 (nothing happens), else 0.
inline int windowAlphaStatus(int alpha)
{
    return (alpha < 0 || alpha > 255) ? 1 : 0;
}

} // namespace zelvo
