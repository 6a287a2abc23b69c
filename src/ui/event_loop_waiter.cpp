// SPDX-License-Identifier: MIT
#include "ui/event_loop_waiter.h"

#include <QEventLoop>
#include <QTimer>

namespace marvend {

void EventLoopWaiter::WaitUntil(const std::function<bool()>& finished,
                                std::chrono::milliseconds limit) {
    if (finished()) {
        return;
    }
    QEventLoop loop;
    // The call's thread cannot post to this loop, so the loop looks at it often.
    QTimer poll;
    poll.setInterval(std::chrono::milliseconds(5));
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &finished] {
        if (finished()) {
            loop.quit();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    deadline.start(limit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace marvend
