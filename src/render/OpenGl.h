#pragma once

// OpenGL 3.3 core entry points, called directly: the GL dispatch library resolves them for the
// current context. Only the render module's .cpp files include this.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
