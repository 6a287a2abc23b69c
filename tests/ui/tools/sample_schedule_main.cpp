// SPDX-License-Identifier: MIT
// Writes a private schedule of N command items (default 32,762) for the measuring script.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "model/calendar_time.h"
#include "model/marvend_event_list.h"
#include "storage/schedule_file.h"

int main(int argc, char** argv) {
    using namespace marvend;
    if (argc < 2) {
        std::cerr << "usage: marvend_sample_schedule FILE [COUNT]\n";
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 32762;
    MarvendEventList list;
    for (int i = 0; i < count; ++i) {
        // Spread over days and minutes of 1995, so the lines sort in many places.
        const CalendarTime start = FromLocal(1995, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0);
        list.AddItem(std::make_unique<MarvendEvent>(start, 0, 0, start, i % 3, 0, kShowNormal, 0x3E,
                                                    "true item-" + std::to_string(i),
                                                    std::string()));
    }
    std::string bytes;
    const WriteResult written = WriteSchedule(bytes, ScheduleKind::PrivateKind, list);
    if (!written.ok()) {
        std::cerr << written.message << '\n';
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary) << bytes;
    return 0;
}
