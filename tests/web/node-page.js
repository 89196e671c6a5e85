// Runs before the tests under Node, which lacks what a page gives the game.
//
// Emscripten's programs start with an environment of their own, made-up values included; the
// tests take their settings (SDL's drivers, the temporary folder, the variables a test sets for
// the game) from the one Node was started with instead.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
    for (var name of ["USER", "LOGNAME", "PATH", "PWD", "HOME", "LANG", "_"])
        ENV[name] = undefined;
    Object.assign(ENV, process.env);
});

// Emscripten 3.1.6 loads its .wasm with fetch wherever fetch exists, as it does in Node 18 and
// later, where fetch takes no file's path. Hidden here, the file is read from the disk instead.
var fetch;

// SDL for the browser has no threads, so only the page's own audio driver can open a device:
// it gets an audio context that stays suspended, as a page's does until the player's first
// click, and so never asks for a sample. The window and the document it and the gamepads listen
// on never call back, and no gamepad is connected.
function VeskSuspendedAudio() {
    this.sampleRate = 44100;
    this.state = "suspended";
    this.destination = {};
}
VeskSuspendedAudio.prototype.createScriptProcessor = function() {
    return {connect: function() {}, disconnect: function() {}};
};
VeskSuspendedAudio.prototype.resume = function() {};
VeskSuspendedAudio.prototype.close = function() {};

var veskSilentTarget = {
    addEventListener: function() {},
    removeEventListener: function() {},
    getElementById: function() { return null; },
};
globalThis.AudioContext = VeskSuspendedAudio;
globalThis.document = veskSilentTarget;
globalThis.window = veskSilentTarget;
globalThis.navigator = {getGamepads: function() { return []; }};
