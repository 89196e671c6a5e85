#pragma once

// The real game, headless, for the programs that drive it outside the tests (the frame
// benchmarks and the screenshot): a temporary working folder holding a copy of the generated
// pictures and sounds, SDL on its dummy drivers, a fresh World, a 398 × 558 × 16 window and the
// manual clock at 0, with every run-wide global at its start value. Leaving restores the
// working folder and removes the temporary one.

#include "app/InputRouting.h"
#include "app/Shell.h"
#include "app/World.h"
#include "game/Game.h"
#include "game/TimedEffects.h"
#include "gfx/Image.h"
#include "platform/Clock.h"
#include "platform/PictureSize.h"
#include "random/Random.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

class BenchWorld {
  public:
    // `runDir` is the folder the generator wrote "sprites" and "sound" into. Throws
    // std::runtime_error when the world cannot be made; whatever was set up is undone.
    explicit BenchWorld(const std::filesystem::path& runDir) : folder_(runDir) { build(); }

    ~BenchWorld() {
        drop();
        platform::useRealClock();
    }

    // The game's start-up, once more from nothing: every run-wide global at its start value,
    // no picture file kept in memory, then the world and its window.
    void buildAgain() {
        drop();
        build();
    }

    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    // One due tick of the frame gate on the manual clock, and the frame the main loop composes
    // on it.
    static void nextFrame() {
        platform::advanceTicks(frameGateMs);
        game().composeFrame();
    }

    // Routes a key going down or up, as the main loop hands it over.
    static void routeKey(Uint8 type, SDLKey key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        routeEvent(event);
    }

    // A quick press and release of a key.
    static void pressKey(SDLKey key) {
        routeKey(SDL_KEYDOWN, key);
        routeKey(SDL_KEYUP, key);
    }

    // Moves the pointer and routes the motion, as the main loop would see it.
    static void movePointer(int x, int y) {
        SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
        SDL_Event event;
        while (SDL_PollEvent(&event))
            routeEvent(event);
    }

    // The game's 30 frames per second.
    static constexpr std::uint32_t frameGateMs = 33;

  private:
    // A temporary working folder with a copy of the game's data; the previous working folder
    // comes back, and the temporary one goes, on leaving.
    class DataFolder {
      public:
        explicit DataFolder(const std::filesystem::path& runDir)
            : home_(std::filesystem::current_path()), folder_(makeTemporaryFolder()) {
            for (const char* data : {"sprites", "sound"})
                std::filesystem::copy(runDir / data, folder_ / data,
                                      std::filesystem::copy_options::recursive);
            std::filesystem::current_path(folder_);
        }
        ~DataFolder() {
            std::error_code ignored;
            std::filesystem::current_path(home_, ignored);
            std::filesystem::remove_all(folder_, ignored);
        }
        DataFolder(const DataFolder&) = delete;
        DataFolder& operator=(const DataFolder&) = delete;

      private:
        static std::filesystem::path makeTemporaryFolder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "vesk-headless-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr)
                throw std::runtime_error("cannot make a temporary folder");
            return pattern;
        }

        std::filesystem::path home_;
        std::filesystem::path folder_;
    };

    // Video and audio on the dummy drivers. Only the subsystems that are not running yet are
    // started, and only those are stopped again, so a host program's own SDL set-up survives.
    class DummySdl {
      public:
        DummySdl() {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            started_ = (SDL_INIT_VIDEO | SDL_INIT_AUDIO) & ~SDL_WasInit(SDL_INIT_EVERYTHING);
            if (started_ != 0 && SDL_InitSubSystem(started_) < 0)
                fail("SDL_Init");
        }
        ~DummySdl() { SDL_QuitSubSystem(started_); }
        DummySdl(const DummySdl&) = delete;
        DummySdl& operator=(const DummySdl&) = delete;

      private:
        Uint32 started_ = 0;
    };

    void build() {
        resetRunState();
        platform::useManualClock(0);
        world_ = std::make_unique<World>();
        if (!requiredImageFailure().empty())
            throw std::runtime_error(requiredImageFailure());
        screen = SDL_SetVideoMode(platform::pictureWidth, platform::pictureHeight, 16, 0);
        if (screen == nullptr)
            fail("SDL_SetVideoMode");
        screenRect = SDL_Rect{0, 0, platform::pictureWidth, platform::pictureHeight};
    }

    // The kept picture files belong to the temporary folder, which goes with the bench world.
    void drop() {
        world_.reset();
        deleteUnpackedFiles();
        screen = nullptr;
        clearImageCache();
    }

    [[noreturn]] static void fail(const char* what) {
        throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
    }

    DataFolder folder_;
    DummySdl sdl_;
    std::unique_ptr<World> world_;
};
