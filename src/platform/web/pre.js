// Runs before the game starts: the player's folder is read back from the browser's storage
// first (storage.js), so the last visit's high score and achievements are there when the game
// looks.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
    // The keyboard belongs to the game's canvas, not to the whole page.
    ENV["SDL_EMSCRIPTEN_KEYBOARD_ELEMENT"] = "#canvas";
    // The canvas holds the game's own pixels; the page enlarges it. On a screen with more than
    // one device pixel to a CSS pixel, SDL would otherwise make the canvas that much larger and
    // draw the game in a corner of it.
    ENV["SDL12COMPAT_HIGHDPI"] = "0";
    Module["veskStorage"].load();
});
