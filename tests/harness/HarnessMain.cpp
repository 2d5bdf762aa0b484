// Stand-in until the scripted driver exists.
#include <cstdio>

int main() {
    std::puts("velmora-harness: the scripted driver is not built yet");
    return 0;
}
