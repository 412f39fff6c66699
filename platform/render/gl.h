#pragma once
// GL ES 2 on the desktop (Mesa's libGLESv2) and WebGL 1 through Emscripten: the
// same header and the same calls on both.
#include <GLES2/gl2.h>
