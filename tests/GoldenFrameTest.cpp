// Every frame of a scripted game, compared with checksums recorded from the same script (first
// when every picture was still blitted from its 24-bit file format, so converting the pictures
// at load changed no frame; recorded again whenever a picture changes). The script covers the
// title's rings, the menu by mouse, slides by key and by drag, balls let go from every tube, a
// round won, the ripple after it and the in-game menu. A frame that differs names its number.
//
// The two SDL 1.2 libraries widen 16-bit colours back to 8 bits with different rounding (red
// 30 of 31 reads as 247 on the classic library, 246 on the compatibility library), and the
// tints work from what they read, so each library has its own recording:
// tests/data/golden-frames.txt for the classic library, golden-frames-compat.txt for the
// compatibility library. To record again (only when a frame is meant to change), run this test
// with VESK_RECORD_GOLDEN_FRAMES=<file> on each library and copy the files over those.

#include "GameDriver.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using driver::pass;

std::uint32_t canvasChecksum() {
    SDL_Surface* canvas = game().canvas;
    const auto rowBytes = static_cast<uInt>(canvas->w * canvas->format->BytesPerPixel);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (int row = 0; row < canvas->h; ++row)
        crc = crc32(crc, static_cast<const Bytef*>(canvas->pixels) + row * canvas->pitch, rowBytes);
    return static_cast<std::uint32_t>(crc);
}

std::vector<std::uint32_t> recordedChecksums() {
    const char* recording =
        compatibilityLibrary() ? "golden-frames-compat.txt" : "golden-frames.txt";
    std::ifstream in(std::string(VESK_TEST_DATA_DIR) + "/" + recording);
    std::vector<std::uint32_t> checksums;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            checksums.push_back(static_cast<std::uint32_t>(std::stoul(line, nullptr, 16)));
    return checksums;
}

class GoldenFrameTest : public MainLoopTest {
  protected:
    // One pass of the loop, with the frame it composed.
    void frame(std::uint32_t ms = driver::frameMs) {
        pass(ms);
        frames.push_back(canvasChecksum());
        ballsSeen = ballsSeen || releasedBalls() > 0;
        rippleSeen = rippleSeen || (timedEffects().rippleState == 2 && !overlay().titleMode);
    }

    void playFrames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }

    static int releasedBalls() {
        int count = 0;
        for (int column = 0; column < BallRack::columnCount; ++column)
            for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
                const Ball& ball = game().rack.ball(column, record);
                count += ball.alive && ball.released;
            }
        return count;
    }

    void clickAt(int x, int y) {
        driver::movePointer(x, y);
        frame();
        driver::pushButton(SDL_BUTTON_LEFT, true);
        driver::pushButton(SDL_BUTTON_LEFT, false);
        frame();
    }

    // Every board key with and without `e` held, so some of them slide a tile into a hole.
    void slideByKeys() {
        const SDLKey arrows[] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN};
        for (int round = 0; round < 3; ++round)
            for (SDLKey arrow : arrows) {
                driver::tapKey(arrow);
                frame();
                driver::pushKey(SDLK_e, true);
                driver::tapKey(arrow);
                driver::pushKey(SDLK_e, false);
                frame();
            }
    }

    // The left button held down while the pointer sweeps over the middle rows. The press has a
    // pass of its own, as a player's press lasts: in one pass with the move after it, the desktop
    // takes it where the pointer went and a browser where it happened.
    void dragAcrossTheBoard() {
        driver::movePointer(driver::cellLeft(2) + 30, driver::rowTop(2) + 30);
        frame();
        driver::pushButton(SDL_BUTTON_LEFT, true);
        frame();
        for (int step = 0; step < 24; ++step) {
            const int column = step % 6;
            const int row = 2 + (step / 6) % 2;
            driver::movePointer(driver::cellLeft(column) + 30, driver::rowTop(row) + 30);
            frame();
        }
        driver::pushButton(SDL_BUTTON_LEFT, false);
        frame();
    }

    // Each tube in turn held open; then, on a board of straight tiles, tubes let go whole with
    // the bar one point short, until a ball in its own exit wins the round.
    void releaseUntilARoundIsWon() {
        driver::tapKey(SDLK_r);
        for (int column = 0; column < BallRack::columnCount; ++column) {
            driver::pushKey(SDLK_RETURN, true);
            playFrames(8);
            driver::pushKey(SDLK_RETURN, false);
            driver::tapKey(SDLK_RIGHT);
            playFrames(4);
        }
        driver::fillBoard(0);
        for (int i = 0; i < 600 && game().roundNumber == 0; ++i) {
            game().progress = std::max(game().progress, game().target - 1);
            if (i % 20 == 0) {
                driver::tapKey(SDLK_LEFT);
                driver::tapKey(SDLK_e);
            }
            frame();
        }
    }

    void inGameMenu() {
        driver::tapKey(SDLK_ESCAPE);
        playFrames(3);
        for (int button = 0; button < 5; ++button) {
            driver::movePointer(30 + 13 + 65 * button + 20, 220 + 13 + 20);
            playFrames(2);
        }
        driver::tapKey(SDLK_ESCAPE);
        playFrames(10);
    }

    std::vector<std::uint32_t> frames;
    bool ballsSeen = false;
    bool rippleSeen = false;
};

TEST_F(GoldenFrameTest, AScriptedGameComposesTheRecordedFrames) {
    warpPointer(200, 300);
    playFrames(30);
    clickAt(70, 490);
    ASSERT_FALSE(overlay().titleMode) << "PLAY starts a game";
    playFrames(5);
    slideByKeys();
    dragAcrossTheBoard();
    releaseUntilARoundIsWon();
    ASSERT_EQ(game().roundNumber, 1) << "the script wins a round";
    playFrames(45);
    inGameMenu();
    EXPECT_TRUE(ballsSeen);
    EXPECT_TRUE(rippleSeen);
    EXPECT_GT(std::set<std::uint32_t>(frames.begin(), frames.end()).size(), frames.size() / 2)
        << "the script shows a moving game, not a still picture";

    if (const char* recordTo = std::getenv("VESK_RECORD_GOLDEN_FRAMES")) {
        std::FILE* out = std::fopen(recordTo, "w");
        ASSERT_NE(out, nullptr) << recordTo;
        std::fprintf(out, "# CRC-32 of the canvas after each pass of the golden-frame script\n");
        for (std::uint32_t crc : frames)
            std::fprintf(out, "%08x\n", crc);
        std::fclose(out);
        GTEST_SKIP() << "recorded " << frames.size() << " frames to " << recordTo;
    }
    const std::vector<std::uint32_t> recorded = recordedChecksums();
    ASSERT_EQ(frames.size(), recorded.size()) << "the script and the recording differ in length";
    for (std::size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(frames[i], recorded[i]) << "frame " << i << " of " << frames.size();
}

} // namespace
