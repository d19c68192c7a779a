#pragma once

#include "commands/Mail.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace zelvo {

// Hands a message to the user's mail composer through xdg-email, started
// with an argument vector (never a shell). The answer comes from the main
// loop: false when xdg-email cannot start or exits with a failure; true when
// it exits cleanly or is still running at the time limit (a mail program
// started in the foreground keeps it running until it is closed).
class MailLauncher {
public:
    static constexpr std::chrono::seconds kDefaultTimeLimit{30};

    MailLauncher() = default;
    ~MailLauncher();
    MailLauncher(const MailLauncher&) = delete;
    MailLauncher& operator=(const MailLauncher&) = delete;

    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }
    void launch(const MailMessage& message, std::function<void(bool ok)> done);

private:
    struct Launch;

    std::chrono::milliseconds timeLimit_ = kDefaultTimeLimit;
    std::vector<std::weak_ptr<Launch>> launches_;
};

} // namespace zelvo
