#pragma once

// The program's entry point: brings up the application object, creates the
// main window and the hidden About window, and runs the message loop.
// Returns 0 in every case.
int WinMain(int argc, char** argv);

inline constexpr auto kApplicationTitle = "Vendrel v1.0 by Tolvek";
