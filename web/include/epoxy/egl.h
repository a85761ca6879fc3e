#pragma once
// The browser build's stand-in for libepoxy's EGL header. A page has no
// surfaceless platform: the offscreen display's probe for it answers no and
// falls back to the default display, which emscripten's EGL provides.
#include <EGL/egl.h>

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

inline bool epoxy_has_egl_extension(EGLDisplay, const char*) { return false; }
inline EGLDisplay eglGetPlatformDisplayEXT(EGLenum, EGLNativeDisplayType, const EGLint*) { return EGL_NO_DISPLAY; }
