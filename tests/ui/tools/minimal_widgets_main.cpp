// SPDX-License-Identifier: MIT
// The yardstick of the start-up measuring script: a minimal Qt Widgets program with a main
// window, a list widget and a 5-second timer. It reports when it is shown the way marvend does.

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* list = new QListWidget(&window);
    window.setCentralWidget(list);
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, &window, [&ticks] { ++ticks; });
    timer.start(5000);
    window.resize(600, 400);
    window.show();
    if (qEnvironmentVariableIsSet("MARVEND_STARTUP_PROBE")) {
        QTimer::singleShot(0, [] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("shown %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
        });
    }
    return app.exec();
}
