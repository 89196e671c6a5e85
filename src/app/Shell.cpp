#include "app/Shell.h"

#include "app/InputRouting.h"
#include "app/World.h"
#include "files/PackedSprite.h"
#include "game/Game.h"
#include "gfx/Image.h"
#include "menu/MenuOverlay.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/Signals.h"
#include "platform/WindowIcon.h"
#include "random/SeedPool.h"

#include <cstdio>
#include <memory>
#include <string>

SDL_Surface* screen = nullptr;
SDL_Rect screenRect = {0, 0, 0, 0};
SDL_Joystick* joystick = nullptr;
std::int32_t quitRequested = 0;
FrameTimer frameTimer;

void FrameTimer::setRate(std::int32_t rate) {
    interval = 1000 / rate;
    nextTick = platform::ticks() + interval;
    set = true;
}

// The next tick counts from the moment the gate opened, so a late pass yields one frame and
// never a burst that catches up.
bool FrameTimer::due() {
    if (!set)
        return false;
    if (platform::ticks() < nextTick)
        return false;
    nextTick = platform::ticks() + interval;
    return true;
}

void runPass() {
    seedPool().pump();
    if (frameTimer.due())
        game().composeFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        routeEvent(event);
    if (platform::quitSignalled())
        quitRequested = 1;
}

namespace {

constexpr int windowWidth = 398;
constexpr int windowHeight = 558;

// Every unpacked copy a packed picture of the game may have left beside it.
const char* const unpackedFiles[] = {
    "sprites\\credits.vsk.un",        "sprites\\menuback.vsk.un",
    "sprites\\gameover.vsk.un",       "sprites\\ach\\secret.vsk.un",
    "sprites\\ach\\back.vsk.un",      "sprites\\ach\\1.vsk.un",
    "sprites\\ach\\2.vsk.un",         "sprites\\ach\\3.vsk.un",
    "sprites\\ach\\4.vsk.un",         "sprites\\ach\\5.vsk.un",
    "sprites\\ach\\6.vsk.un",         "sprites\\ach\\7.vsk.un",
    "sprites\\ach\\detail\\1.vsk.un", "sprites\\ach\\detail\\2.vsk.un",
    "sprites\\ach\\detail\\3.vsk.un", "sprites\\ach\\detail\\4.vsk.un",
    "sprites\\ach\\detail\\5.vsk.un", "sprites\\ach\\detail\\6.vsk.un",
    "sprites\\ach\\detail\\7.vsk.un",
};

// On a machine without a sound card some SDL builds (the compatibility library over SDL2)
// refuse to start audio; the game then runs silent rather than not at all.
bool initialiseSdl() {
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) >= 0)
        return true;
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) >= 0;
}

// The first picture the game cannot run without that failed, or "".
std::string startFailure() {
    const std::string& credits = overlay().creditsFailure;
    return credits.empty() ? requiredImageFailure() : credits;
}

// Every way out once the world is built, whether the game ran or not.
int shutDown(std::unique_ptr<World>& world, int exitCode) {
    deleteUnpackedFiles();
    world.reset();
    platform::releaseQuitSignals();
    SDL_Quit();
    return exitCode;
}

void openJoystick() {
    if (SDL_NumJoysticks() <= 0)
        return;
    joystick = SDL_JoystickOpen(0);
    if (joystick == nullptr)
        std::fprintf(stderr, "Couldn't open joystick 0: %s\n", SDL_GetError());
}

// sysexits' EX_USAGE: the command line was wrong.
constexpr int badUsage = 64;
constexpr int missingData = 3;

const char* const usage = "Usage: vesk [--help] [--version]\n";

const char* const helpText =
    "Slide the tiles so that plus balls roll into the left exit and minus balls into the right.\n"
    "\n"
    "Options:\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n"
    "\n"
    "Keys:\n"
    "  r             move the focus: board, rack, bonus tray\n"
    "  arrows        move the cursor; choose a tube or a bonus\n"
    "  e + arrow     slide the cursor's tile into the hole beside it\n"
    "  Return, e     release a tube's balls; use the chosen bonus\n"
    "  F1 ... F6     use bonus 1 ... 6\n"
    "  Escape        open or close the menu\n"
    "  Tab           quit\n"
    "The mouse drags tiles, holds tubes open and uses bonuses.\n";

enum class Request { play, help, version, wrong };

// Every argument is checked before any is acted on, so a mistyped one never starts the game.
Request readCommandLine(int argc, char** argv, std::string& wrong) {
    Request request = Request::play;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (argument == "--help") {
            request = Request::help;
        } else if (argument == "--version") {
            request = request == Request::help ? request : Request::version;
        } else {
            wrong = argument;
            return Request::wrong;
        }
    }
    return request;
}

// The working directory, where a game run from its own data keeps everything.
std::string shownFolder(const std::string& folder, const platform::FolderSearch& search) {
    return folder.empty() ? search.tried.front() : folder;
}

void printHelp(const platform::FolderSearch& search) {
    std::printf("%s%s\nFiles:\n", usage, helpText);
    if (!search.failure.empty()) {
        std::printf("  %s\n", search.failure.c_str());
        return;
    }
    std::printf("  pictures and sounds:        %s\n",
                shownFolder(search.folders.data, search).c_str());
    std::printf("  highscore.vsk and ach.vsk:  %s\n",
                shownFolder(search.folders.player, search).c_str());
}

// Found before SDL starts, so a game without its data never opens a window.
int playInFoldersFound(const platform::FolderSearch& search) {
    if (!search.failure.empty()) {
        std::fprintf(stderr, "%s\n", search.failure.c_str());
        return missingData;
    }
    if (!search.folders.player.empty())
        platform::makePrivateFolders(search.folders.player);
    platform::useFolders(search.folders);
    return runGame();
}

} // namespace

void deleteUnpackedFiles() {
    for (const char* path : unpackedFiles)
        platform::deleteFile(path);
    deleteRelocatedCopies();
}

int runGame() {
    if (!initialiseSdl()) {
        std::fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        return 1;
    }
    platform::catchQuitSignals();
    auto world = std::make_unique<World>();
    const std::string failure = startFailure();
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return shutDown(world, 3);
    }
    SDL_ShowCursor(SDL_DISABLE);
    platform::setWindowIcon();
    screen = SDL_SetVideoMode(windowWidth, windowHeight, 16, 0);
    if (screen == nullptr) {
        std::fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
        return shutDown(world, 2);
    }
    screenRect = SDL_Rect{0, 0, windowWidth, windowHeight};
    openJoystick();
    SDL_WM_SetCaption("Vesk", nullptr);
    frameTimer.setRate(30);
    quitRequested = 0;

    while (quitRequested == 0)
        runPass();
    return shutDown(world, 0);
}

int runProgram(int argc, char** argv) {
    std::string wrong;
    const Request request = readCommandLine(argc, argv, wrong);
    if (request == Request::wrong) {
        std::fprintf(stderr, "vesk: unknown argument '%s'\n%s", wrong.c_str(), usage);
        return badUsage;
    }
    if (request == Request::version) {
        std::printf("vesk %s\n", VESK_VERSION);
        return 0;
    }
    const platform::FolderSearch search = platform::findFolders(platform::placesOfThisRun());
    if (request == Request::help) {
        printHelp(search);
        return 0;
    }
    return playInFoldersFound(search);
}
