// Ending the program without the player: an end signal (Ctrl+C in the
// terminal, a logout, the terminal closed) or the display gone.
#pragma once

// Saves the scene to the current scene file without asking, finishes a
// running recording and ends the process. Exit code 0 when the scene was
// saved; 1 when it was not (no scene file, or a failed save, which leaves
// the old file as it was), with the reason on standard error. why says
// what ended the program, for that line.
[[noreturn]] void EndWithoutAsking(const char *why);

// From now on an end signal is caught (display/end_request.h), and it or
// another end request also stops a long scene script between two lines.
// Called once by AppMain after start-up.
void CatchEndRequests();

// Ends as EndWithoutAsking does when an end signal or request came
// (display/end_request.h); nothing otherwise. Called by the frame cycle between two frames and on every
// turn of its hold while stopped.
void EndIfSignalled();
