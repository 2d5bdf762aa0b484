// Stand-in entry until the frame loop exists: the game's window and screens replace it.
#include <VuroZiv/Moji.h>

#include <cstdio>

int main() {
    std::printf("%s: the frame loop is not built yet\n", "ヴェルモラ");
    return 0;
}
