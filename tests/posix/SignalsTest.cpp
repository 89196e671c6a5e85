// SIGINT, SIGTERM and SIGHUP as the game takes them over; SIGXFSZ ignored while it runs; SIGQUIT
// left as it was.

#include "platform/Signals.h"
#include "WorldFixture.h"
#include "app/Shell.h"
#include "gfx/Image.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

namespace {

using Handler = void (*)(int);

const int takenSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

Handler handlerOf(int number) {
    struct sigaction action {};
    sigaction(number, nullptr, &action);
    return action.sa_handler;
}

} // namespace

// Every test starts with the signals at their defaults, whatever the suite was started with (a
// script's background job ignores SIGINT), and leaves them as it found them.
class Signals : public testing::Test {
  protected:
    void SetUp() override {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        for (std::size_t k = 0; k < std::size(takenSignals); ++k)
            sigaction(takenSignals[k], &byDefault, &found_[k]);
    }
    void TearDown() override {
        platform::releaseSignals();
        SDL_Quit();
        for (std::size_t k = 0; k < std::size(takenSignals); ++k)
            sigaction(takenSignals[k], &found_[k], nullptr);
    }

  private:
    struct sigaction found_[std::size(takenSignals)];
};

// Ctrl+C, SIGTERM and SIGHUP end the game the way closing the window does, and SDL's own
// handler, which would push a quit event from inside the signal, is no longer the one called.
TEST_F(Signals, QuitSignalsEndTheLoopLikeAClosedWindow) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        platform::takeSignals();
        std::raise(number);
        SDL_PumpEvents();
        EXPECT_EQ(SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_QUITMASK), 0) << number;
        runPass();
        EXPECT_EQ(quitRequested, 1) << number;
        platform::releaseSignals();
        EXPECT_FALSE(platform::quitSignalled());
        quitRequested = 0;
    }
}

// A quit signal that was ignored at the start stays ignored, as SDL leaves it (a script's
// background job ignores SIGINT, nohup SIGHUP); SIGXFSZ is ignored while the game runs; and each
// signal ends with the handler it had before.
TEST_F(Signals, OnlyQuitSignalsNotIgnoredAreCaughtAndEveryHandlerIsGivenBack) {
    for (int quit : {SIGINT, SIGHUP}) {
        for (bool ignored : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(quit)) + (ignored ? ", ignored" : ""));
            std::signal(quit, ignored ? SIG_IGN : SIG_DFL);
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
            Handler found[std::size(takenSignals)];
            for (std::size_t k = 0; k < std::size(takenSignals); ++k)
                found[k] = handlerOf(takenSignals[k]);

            // SIGQUIT asks for a core dump, which a clean end would deny: the game leaves it to
            // what SDL made of it (its parachute, which dumps the core after SDL_Quit).
            const Handler quitForCore = handlerOf(SIGQUIT);
            platform::takeSignals();
            EXPECT_EQ(handlerOf(quit) == SIG_IGN, ignored);
            EXPECT_EQ(handlerOf(SIGXFSZ), SIG_IGN);
            EXPECT_EQ(handlerOf(SIGQUIT), quitForCore);
            std::raise(quit);
            EXPECT_EQ(platform::quitSignalled(), !ignored);
            platform::releaseSignals();

            for (std::size_t k = 0; k < std::size(takenSignals); ++k)
                EXPECT_EQ(handlerOf(takenSignals[k]), found[k]) << strsignal(takenSignals[k]);
            SDL_Quit();
            EXPECT_EQ(handlerOf(quit), ignored ? SIG_IGN : SIG_DFL);
            std::signal(quit, SIG_DFL);
        }
    }
}

// A quit signal while the game starts ends the start the way a quit ends the game, and gives the
// handler back. The signal is raised with the signals already taken, just before the start, so it
// is sure to be there when the start looks.
TEST_F(Signals, AQuitWhileStartingEndsTheStartCleanly) {
    copyGameData();
    platform::takeSignals();
    std::raise(SIGTERM);
    expectStartEndsCleanlyOnTheQuitAsked();
    EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
}

// Once a quit is signalled no picture is read any more, so a slow start is cut short.
TEST_F(Signals, NoPictureLoadsOnceAQuitIsSignalled) {
    copyGameData();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    platform::takeSignals();
    SDL_Surface* before = loadImage("sprites/menu1.bmp");
    EXPECT_NE(before, nullptr) << SDL_GetError();
    SDL_FreeSurface(before);
    std::raise(SIGTERM);
    EXPECT_EQ(loadImage("sprites/settings.bmp"), nullptr);
}
