#pragma once

#include <functional>

namespace zelvo::ui {

// A window can be closed from inside a nested main loop while one of its own
// handlers is still on the stack (the splash's tick runs the main window's
// load, which lets events run). Such a window hides at once and is destroyed
// only after its last running handler returns.
class DeferredDestroy {
public:
    // Runs `destroy` now if no handler is running, else when the last one returns.
    void request(std::function<void()> destroy);

    bool requested() const { return static_cast<bool>(destroy_); }

    class Scope {
    public:
        explicit Scope(DeferredDestroy& owner) : owner_(owner) { ++owner_.depth_; }
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DeferredDestroy& owner_;
    };

private:
    void scheduleIfIdle();

    int depth_ = 0;
    bool scheduled_ = false;
    std::function<void()> destroy_;
};

} // namespace zelvo::ui
