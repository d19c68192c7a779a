#pragma once

#include <algorithm>
#include <cstdint>

namespace zelvo {

// The start-up splash's fade-in: `Alpha` climbs by 6 every 10 ms tick from 0;
// the tick on which it passes `MaxAlpha` makes the splash opaque and ends the fade.
class SplashFade {
public:
    static constexpr int kTickMs = 10;
    static constexpr int kStep = 6;
    static constexpr int kHoldMs = 500; // from the end of the fade to the splash vanishing

    struct Tick {
        int opacity; // what SetWindowAlpha receives on this tick
        bool finished; // the fade-in ended on this tick
    };

    Tick advance();

    // Ticks due `elapsedMs` after the fade began. The fade keeps to this
    // schedule: ticks held up while start-up kept the thread busy run together,
    // so the fade still ends 43 ticks of 10 ms after it began.
    static int ticksDue(long long elapsedMs)
    {
        return elapsedMs <= 0 ? 0 : static_cast<int>(std::min<long long>(elapsedMs / kTickMs, 1000));
    }

    int16_t Alpha = 0;
    int16_t MaxAlpha = 255;
};

// Status of `SetWindowAlpha`: 1 when alpha is outside 0..255 (nothing happens), else 0.
inline int windowAlphaStatus(int alpha)
{
    return (alpha < 0 || alpha > 255) ? 1 : 0;
}

} // namespace zelvo
