#pragma once

#include <memory>

namespace zelvo {

// Tells code that lets other events run (a nested main loop, a callback that
// comes later) whether the object it belongs to still exists afterwards.
// Declare it as the owner's last member, so it reports the end first.
class LifeGuard {
public:
    class Watch {
    public:
        explicit operator bool() const { return *alive_; }

    private:
        friend class LifeGuard;
        explicit Watch(std::shared_ptr<const bool> alive) : alive_(std::move(alive)) {}
        std::shared_ptr<const bool> alive_;
    };

    LifeGuard() = default;
    ~LifeGuard() { *alive_ = false; }
    LifeGuard(const LifeGuard&) = delete;
    LifeGuard& operator=(const LifeGuard&) = delete;

    Watch watch() const { return Watch(alive_); }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zelvo
