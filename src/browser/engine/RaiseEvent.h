#pragma once

#include <string>

namespace zelvo::engine {

// Calls the event's handler, if it has one, through a copy: a handler may
// replace the event while it runs.
template <typename F, typename... Args>
void raise(const F& event, Args&&... args)
{
    if (auto copy = event)
        copy(args...);
}

// A string from GLib or WebKit that may be null.
inline std::string orEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace zelvo::engine
