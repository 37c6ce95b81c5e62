#pragma once
// A display with OpenGL for the tests that render: the X server named by
// TESSAVIEW_GL_DISPLAY (test.sh starts one for all of them), else an Xvfb of the test's own,
// started on a free display number and ended with the process. Call it before the user
// interface starts.

#include <string>

// Points DISPLAY at such a server; false with the reason when there is none.
bool UseGlDisplayForTesting(std::string *reason);

// Starts the user interface on such a server, as the rendering tests' programs do before their
// tests run, and checks that it draws with OpenGL; false, with the reason said on stderr, when
// it cannot.
bool StartGlPlatformForTesting(char *program);
