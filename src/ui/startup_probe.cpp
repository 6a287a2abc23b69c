// SPDX-License-Identifier: MIT
#include "ui/startup_probe.h"

#include <QTimer>
#include <chrono>
#include <cstdio>

namespace marvend {

void ReportShownWhenProbed() {
    if (!qEnvironmentVariableIsSet("MARVEND_STARTUP_PROBE")) {
        return;
    }
    // Runs once the loop has handled the show and the first paint that was queued with it.
    QTimer::singleShot(0, [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("shown %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
    });
}

void ReportFilesWhenProbed(const std::string& privateFile, const std::string& groupFile) {
    if (qEnvironmentVariableIsSet("MARVEND_STARTUP_PROBE")) {
        std::printf("files %s|%s\n", privateFile.c_str(), groupFile.c_str());
        std::fflush(stdout);
    }
}

}  // namespace marvend
