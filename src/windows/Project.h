#pragma once

// The program's entry point: brings up the application object, creates the
// main window and the hidden About window, and runs the message loop.
// The command line is ignored. Returns 0, or 1 when the toolkit lacks what
// the program needs (a display, the Windows-1251 codec).
int WinMain(int argc, char** argv);

inline constexpr auto kApplicationTitle = "Vendrel v1.0 by Tolvek";
