#include <VuroZiv/Platform/ProcessAge.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace VuroZiv::Platform {

double processAgeMilliseconds() {
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file) {
        return -1;
    }
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The command name may hold spaces and parentheses: the fields are counted from its closing one.
    const char* field = read ? std::strrchr(line, ')') : nullptr;
    // After ") " comes field 3 (the state); the start time, in clock ticks since boot, is field 22.
    for (int number = 2; number < 22 && field; ++number) {
        field = std::strchr(field + 1, ' ');
    }
    unsigned long long ticks = 0;
    if (!field || std::sscanf(field + 1, "%llu", &ticks) != 1) {
        return -1;
    }
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double sinceBoot = static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) / 1e6;
    return sinceBoot - static_cast<double>(ticks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace VuroZiv::Platform
