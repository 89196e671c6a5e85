#include <cstdio>

int main() {
    std::puts("Vesk is built, but the game is not playable yet.");
    return 0;
}
