// Runs before the game starts: the player's folder is kept in IndexedDB and read back from it
// first, so the last visit's high score and achievements are there when the game looks.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
    // The keyboard belongs to the game's canvas, not to the whole page.
    ENV["SDL_EMSCRIPTEN_KEYBOARD_ELEMENT"] = "#canvas";
    // The canvas holds the game's own pixels; the page enlarges it. On a screen with more than
    // one device pixel to a CSS pixel, SDL would otherwise make the canvas that much larger and
    // draw the game in a corner of it.
    ENV["SDL12COMPAT_HIGHDPI"] = "0";
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
    addRunDependency("player-files");
    FS.syncfs(true, function(error) {
        if (error)
            err("Couldn't read the player's files: " + error);
        removeRunDependency("player-files");
    });
});
