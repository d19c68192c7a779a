/*
 * Raises the splash's opacity tick by tick; at Alpha 258 it reports 255.
 */
#include "app/SplashFade.h"

namespace zelvo {

SplashFade::Tick SplashFade::advance()
{
    Alpha = static_cast<int16_t>(Alpha + kStep);
    if (Alpha - 1 >= MaxAlpha)
        return {255, true};
    return {Alpha, false};
}

} // namespace zelvo
