#include "app/Shell.h"

int main(int, char**) {
    return runGame();
}
