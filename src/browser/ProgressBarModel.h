#pragma once

namespace zelvo {

// The value of ProgressBar1 (range 0 to 100) as the top pane's progress
// events set it.
class ProgressBarModel {
public:
    static constexpr int kMin = 0;
    static constexpr int kMax = 100;

    int value() const { return value_; }
    // Sets the value; false (value kept) when it is outside 0 to 100.
    bool setValue(long long value);
    // The value steps of one ProgressChange event.
    void Apply(int progress, int progressMax);

private:
    int value_ = 0;
};

} // namespace zelvo
