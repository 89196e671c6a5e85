#include "app/Shell.h"

#include "app/CommandLine.h"
#include "app/InputRouting.h"
#include "app/World.h"
#include "files/PackedSprite.h"
#include "game/Game.h"
#include "gfx/Image.h"
#include "menu/MenuOverlay.h"
#include "platform/Clock.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Pointer.h"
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
    platform::tellProblem(std::string("Couldn't set video mode: ") + SDL_GetError() + "\n");
}

// Only a window that cannot be set at all, not even 398 × 558, ends the game. The new mode
// may come in a new window, which is then watched instead.
void switchFullscreen() {
    screen = platform::toggleFullscreen();
    if (screen != nullptr) {
        platform::watchGameWindow(deleteUnpackedFiles);
        return;
    }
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

void composeDueFrame() {
    seedPool().pump();
    if (frameTimer.due())
        game().composeFrame();
}

void routePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        platform::notePointerEvent(event);
        if (!takeWindowKey(event))
            routeEvent(event);
    }
    platform::endPointerEvents();
    if (platform::quitSignalled())
        quitRequested = 1;
}

void runPass() {
    composeDueFrame();
    routePendingEvents();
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
// refuse to start audio, and a browser that keeps gamepads from the page refuses the joystick;
// the game then runs without them rather than not at all. A start that failed may leave SDL
// believing some parts started, so it starts again from nothing, the window alone required.
bool initialiseSdl() {
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) >= 0)
        return true;
    SDL_Quit();
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return false;
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    return true;
}

// The first picture the game cannot run without that failed, or "".
std::string startFailure() {
    const std::string& credits = overlay().creditsFailure;
    return credits.empty() ? requiredImageFailure() : credits;
}

// The running game's world. It lives outside runGame's stack, which a main loop that yields
// to the system between passes does not keep.
std::unique_ptr<World> world;

// Every way out once the world is built, whether the game ran or not.
int shutDown(int exitCode) {
    deleteUnpackedFiles();
    world.reset();
    platform::releaseSignals();
    SDL_Quit();
    return exitCode;
}

bool gameFinished() {
    return quitRequested != 0;
}

// A window that could not be set again (at F11) ends the game with the start's code.
int endGame() {
    return shutDown(screen == nullptr ? videoModeFailed : 0);
}

std::uint32_t nextFrameTick() {
    return frameTimer.nextTick;
}

void openJoystick() {
    if (SDL_NumJoysticks() <= 0)
        return;
    joystick = SDL_JoystickOpen(0);
    if (joystick == nullptr)
        std::fprintf(stderr, "Couldn't open joystick 0: %s\n", SDL_GetError());
}

constexpr int missingData = 3;

// Found before SDL starts, so a game without its data never opens a window.
int playInFoldersFound(const platform::FolderSearch& search,
                       const platform::WindowRequest& window) {
    if (!search.failure.empty()) {
        platform::tellProblem(search.failure + "\n");
        return missingData;
    }
    if (!search.folders.player.empty())
        platform::createPlayerFolder(search.folders.player);
    platform::useFolders(search.folders);
    return runGame(window);
}

} // namespace

// Never while another copy of the game is between unpacking its copy and loading it.
void deleteUnpackedFiles() {
    const platform::FolderLock lock;
    for (const char* path : unpackedFiles)
        platform::deleteFile(path);
    deleteRelocatedCopies();
}

int runGame(const platform::WindowRequest& window) {
    if (!initialiseSdl()) {
        platform::tellProblem(std::string("Couldn't initialize SDL: ") + SDL_GetError() + "\n");
        return 1;
    }
    platform::takeSignals();
    world = std::make_unique<World>();
    // A quit signalled during the start ends it as it ends a game; the pictures left unread
    // after it are no failure.
    if (platform::quitSignalled())
        return shutDown(0);
    const std::string failure = startFailure();
    if (!failure.empty()) {
        platform::tellProblem(failure + "\n");
        return shutDown(3);
    }
    SDL_ShowCursor(SDL_DISABLE);
    platform::setIconBeforeMode();
    screen = platform::openWindow(window);
    if (screen == nullptr) {
        reportVideoModeFailure();
        return shutDown(videoModeFailed);
    }
    screenRect = SDL_Rect{0, 0, platform::pictureWidth, platform::pictureHeight};
    openJoystick();
    SDL_WM_SetCaption("Vesk", nullptr);
    platform::setIconsOnWindow();
    platform::watchGameWindow(deleteUnpackedFiles);
    frameTimer.setRate(30);
    quitRequested = 0;

    return platform::runMainLoop(
        {composeDueFrame, routePendingEvents, gameFinished, endGame, nextFrameTick});
}

int runProgram(int argc, char** argv) {
    const CommandLine line = readCommandLine(argc, argv);
    if (line.request == Request::wrong) {
        printProblem(line);
        return badUsage;
    }
    if (line.request == Request::version) {
        printVersion();
        return 0;
    }
    const platform::FolderSearch search = platform::findFolders(platform::placesOfThisRun());
    if (line.request == Request::help) {
        printHelp(search);
        return 0;
    }
    return playInFoldersFound(search, line.window);
}
