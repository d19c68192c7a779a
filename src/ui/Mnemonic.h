#pragma once

#include <string>
#include <string_view>

namespace zelvo::ui {

// Captions mark their access key with "&" ("&Top"); GTK marks it with "_".
inline std::string mnemonicLabel(std::string_view caption)
{
    std::string out(caption);
    for (char& c : out)
        if (c == '&')
            c = '_';
    return out;
}

} // namespace zelvo::ui
