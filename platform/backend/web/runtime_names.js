// The page's tests look at Emscripten's OpenAL sources through a global AL, as it
// is without the minifier, which would otherwise fold it away (--post-js).
if (typeof window === "object") window["AL"] = AL;
