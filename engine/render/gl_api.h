// The OpenGL entry points: libepoxy on the desktop (GL 3.3 core), the browser's WebGL 2 as OpenGL ES 3.0.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
inline bool gl_is_desktop() { return false; }
#else
#include <epoxy/gl.h>
inline bool gl_is_desktop() { return epoxy_is_desktop_gl(); }
#endif
