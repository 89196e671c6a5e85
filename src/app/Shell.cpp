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
#include "platform/Window.h"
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

namespace {

constexpr int videoModeFailed = 2;

void reportVideoModeFailure() {
    std::fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
}

// Only a window that cannot be set at all, not even 398 × 558, ends the game.
void switchFullscreen() {
    screen = platform::toggleFullscreen();
    if (screen != nullptr)
        return;
    reportVideoModeFailure();
    quitRequested = 1;
}

// F11 belongs to the window, not to the game: neither its press nor its release reaches the
// game's keys.
bool takeWindowKey(const SDL_Event& event) {
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.keysym.sym != SDLK_F11)
        return false;
    if (event.type == SDL_KEYDOWN)
        switchFullscreen();
    return true;
}

} // namespace

void runPass() {
    seedPool().pump();
    if (frameTimer.due())
        game().composeFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!takeWindowKey(event))
            routeEvent(event);
    if (platform::quitSignalled())
        quitRequested = 1;
}

namespace {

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
    platform::releaseSignals();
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

const char* const usage = "Usage: vesk [--help] [--version] [--scale N] [--fullscreen]\n";

const char* const helpText =
    "Slide the tiles so that plus balls roll into the left exit and minus balls into the right.\n"
    "\n"
    "Options:\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n"
    "  --scale N     show the game N times as large, N from 1 to 8 (also --scale=N)\n"
    "  --fullscreen  start fullscreen, as large as the display allows\n"
    "\n"
    "Keys:\n"
    "  r             move the focus: board, rack, bonus tray\n"
    "  arrows        move the cursor; choose a tube or a bonus\n"
    "  e + arrow     slide the cursor's tile into the hole beside it\n"
    "  Return, e     release a tube's balls; use the chosen bonus\n"
    "  F1 ... F6     use bonus 1 ... 6\n"
    "  Escape        open or close the menu\n"
    "  F11           switch between the window and fullscreen\n"
    "  Tab           quit\n"
    "The mouse drags tiles, holds tubes open and uses bonuses.\n";

enum class Request { play, help, version, wrong };

struct CommandLine {
    Request request = Request::play;
    platform::WindowRequest window;
    // What was wrong, when the request is wrong.
    std::string problem;
};

// A scale is one digit from 1 to 8: "+2", " 2" or "02" are refused like any other text.
bool readScale(const std::string& text, int& scale) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + platform::largestWindowScale)
        return false;
    scale = text[0] - '0';
    return true;
}

const std::string scaleJoined = "--scale=";

bool isScaleOption(const std::string& argument) {
    return argument == "--scale" || argument.rfind(scaleJoined, 0) == 0;
}

// The text after --scale, in the same argument (--scale=N) or in the next one; null when the
// command line ends first.
const char* scaleText(const std::string& argument, int argc, char** argv, int& k) {
    if (argument != "--scale")
        return argv[k] + scaleJoined.size();
    return k + 1 < argc ? argv[++k] : nullptr;
}

CommandLine wrongLine(const std::string& problem) {
    CommandLine line;
    line.request = Request::wrong;
    line.problem = problem;
    return line;
}

// Every argument is checked before any is acted on, so a mistyped one never starts the game.
CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (argument == "--help") {
            line.request = Request::help;
        } else if (argument == "--version") {
            line.request = line.request == Request::help ? line.request : Request::version;
        } else if (argument == "--fullscreen") {
            line.window.fullscreen = true;
        } else if (isScaleOption(argument)) {
            const char* text = scaleText(argument, argc, argv, k);
            if (text == nullptr || !readScale(text, line.window.scale))
                return wrongLine("--scale needs a whole number from 1 to " +
                                 std::to_string(platform::largestWindowScale) + ", not " +
                                 (text != nullptr ? "'" + std::string(text) + "'" : "nothing"));
        } else {
            return wrongLine("unknown argument '" + argument + "'");
        }
    }
    return line;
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
int playInFoldersFound(const platform::FolderSearch& search,
                       const platform::WindowRequest& window) {
    if (!search.failure.empty()) {
        std::fprintf(stderr, "%s\n", search.failure.c_str());
        return missingData;
    }
    if (!search.folders.player.empty())
        platform::makePrivateFolders(search.folders.player);
    platform::useFolders(search.folders);
    return runGame(window);
}

} // namespace

void deleteUnpackedFiles() {
    for (const char* path : unpackedFiles)
        platform::deleteFile(path);
    deleteRelocatedCopies();
}

int runGame(const platform::WindowRequest& window) {
    if (!initialiseSdl()) {
        std::fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        return 1;
    }
    platform::takeSignals();
    auto world = std::make_unique<World>();
    // A quit signalled during the start ends it as it ends a game; the pictures left unread
    // after it are no failure.
    if (platform::quitSignalled())
        return shutDown(world, 0);
    const std::string failure = startFailure();
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return shutDown(world, 3);
    }
    SDL_ShowCursor(SDL_DISABLE);
    platform::setWindowIcon();
    screen = platform::openWindow(window);
    if (screen == nullptr) {
        reportVideoModeFailure();
        return shutDown(world, videoModeFailed);
    }
    screenRect = SDL_Rect{0, 0, platform::pictureWidth, platform::pictureHeight};
    openJoystick();
    SDL_WM_SetCaption("Vesk", nullptr);
    frameTimer.setRate(30);
    quitRequested = 0;

    while (quitRequested == 0)
        runPass();
    return shutDown(world, screen == nullptr ? videoModeFailed : 0);
}

int runProgram(int argc, char** argv) {
    const CommandLine line = readCommandLine(argc, argv);
    if (line.request == Request::wrong) {
        std::fprintf(stderr, "vesk: %s\n%s", line.problem.c_str(), usage);
        return badUsage;
    }
    if (line.request == Request::version) {
        std::printf("vesk %s\n", VESK_VERSION);
        return 0;
    }
    const platform::FolderSearch search = platform::findFolders(platform::placesOfThisRun());
    if (line.request == Request::help) {
        printHelp(search);
        return 0;
    }
    return playInFoldersFound(search, line.window);
}
