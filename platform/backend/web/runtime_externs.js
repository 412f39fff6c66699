/**
 * @fileoverview Names of the game's runtime that the page's own scripts and its
 * tests reach from outside (the file system, the OpenAL sources' states): the
 * minifier must keep them.
 * @externs
 */
/** @const */
var GloopRuntimeFS = {};
GloopRuntimeFS.writeFile = function (path, data) {};
GloopRuntimeFS.mkdirTree = function (path) {};
GloopRuntimeFS.readdir = function (path) {};

/** Emscripten's OpenAL, as window.AL (runtime_names.js): AL.currentCtx.sources[id].state. */
/** @const */
var GloopRuntimeAL = {};
GloopRuntimeAL.currentCtx;
GloopRuntimeAL.currentCtx.sources;
