// A picture load that runs out of memory, which only a POSIX system lets a test bring about: an
// address-space limit in a child process.

#include "gfx/Image.h"

#include "FileTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The address space this process uses now, from the kernel's own count; 0 when unknown.
rlim_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

// Out of memory half-way through a picture, the load fails like any other, with SDL's reason,
// instead of ending the program on an uncaught allocation failure.
TEST(ImagePosixTest, RunningOutOfMemoryIsAFailureOfThePicture) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit would leave";
#endif
    constexpr int side = 1000;
    SDL_Surface* large =
        SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_EQ(SDL_SaveBMP(large, "large.bmp"), 0) << SDL_GetError();
    SDL_FreeSurface(large);
    clearImageCache();
    EXPECT_TRUE(finishesWithoutBlocking([] {
        // Whatever the heap has left over from earlier tests is taken first, down to a little
        // room for the file's headers, not for its 3 MB of pixels.
        std::vector<void*> hoard;
        hoard.reserve(1 << 16);
        const rlim_t inUse = addressSpaceInUse();
        const rlimit limit{inUse + (4 << 20), inUse + (4 << 20)};
        if (inUse == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            return false;
        while (hoard.size() < hoard.capacity())
            if (void* block = std::malloc(64 << 10))
                hoard.push_back(block);
            else
                break;
        for (int k = 0; k < 8 && !hoard.empty(); ++k) {
            std::free(hoard.back());
            hoard.pop_back();
        }
        const SDL_Surface* image = loadImage("large.bmp");
        return image == nullptr && std::string(SDL_GetError()).find("memory") != std::string::npos;
    }));
}
