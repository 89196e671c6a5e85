#pragma once

#include <SDL.h>

#include <string>

// A surface in the pixel format every frame is composed in: 16 bits per pixel, laid out as SDL
// lays out a 16-bit surface made without masks (5-6-5).
SDL_Surface* createCanvas(int width, int height);

// Loads a BMP picture the way the game loads every picture (SDL_LoadBMP_RW on the file's
// stream), converted once to the canvas's format so that every later blit is a plain copy.
// The converted picture is kept after the first load, and every load returns that same surface,
// one more reference to it that the caller frees with SDL_FreeSurface as before: the many
// records of the board and the balls that show the same picture cost it once, and no disk read.
// Nothing may draw into a loaded picture. Returns null on failure, with SDL's error saying why;
// a file that SDL could not safely be given (bmpProblem: an absurd header, a picture too large,
// a file too long) fails too, and is read no further than needed to tell; running out of memory
// is a failure like the others. A file that failed fails again at once, unread. Once a quit has
// been signalled nothing more is loaded, so a long start-up ends at once.
SDL_Surface* loadImage(const std::string& path);

// The same for a picture the game cannot run without. A failure is remembered, the first one
// since the last clear, for the shell to report before the window opens.
SDL_Surface* loadRequiredImage(const std::string& path);

// "Couldn't load <path as the system names it>: <SDL's reason>" for the first required picture that
// failed, or "".
const std::string& requiredImageFailure();
void clearRequiredImageFailure();

// Forgets the kept pictures and the failures, so that the next loads read the files as they are
// now; pictures still held stay valid until freed. Only the tests and benchmarks call it, between
// the runs they make in one process; a run of the game keeps its pictures until the program exits.
void clearImageCache();
