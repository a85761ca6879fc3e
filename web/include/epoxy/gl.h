#pragma once
// The browser build's stand-in for libepoxy's GL header: WebGL 2 is OpenGL
// ES 3.0, whose entry points emscripten links directly, so nothing is loaded.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
// WebGL 2 is always ES 3.0.
inline int epoxy_gl_version() { return 30; }
