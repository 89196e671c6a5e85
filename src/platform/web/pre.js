// Runs before the game starts: the player's folder is kept in IndexedDB and read back from it
// first, so the last visit's high score and achievements are there when the game looks.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
    // The keyboard belongs to the game's canvas, not to the whole page.
    ENV["SDL_EMSCRIPTEN_KEYBOARD_ELEMENT"] = "#canvas";
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
    addRunDependency("player-files");
    FS.syncfs(true, function(error) {
        if (error)
            err("Couldn't read the player's files: " + error);
        removeRunDependency("player-files");
    });
});
