// Requests to end the program that come from outside the window: SIGINT
// (Ctrl+C in the terminal), SIGTERM (a logout, a shutdown) and SIGHUP
// (the terminal closed). The handler only notes the signal and wakes the
// event wait; the frame cycle ends the program between two frames.
#pragma once
#include <csignal>

// Zero at start; set by the signal handler, never cleared (the program is
// ending); wiped only by ResetEndRequest (tests). Lives to exit.
struct EndRequestRecord {
    volatile sig_atomic_t signal;  // the last end signal, 0 for none
    int wakeRead, wakeWrite;       // the wake pipe; -1 until made
};
extern EndRequestRecord EndRequest;

// Catches the three end signals from now on. A signal that comes while
// the scene is being saved only notes itself again, so it cannot cut the
// save short. Called once by AppMain's start-up.
void CatchEndSignals();

// True once an end signal came. Read by the frame cycle, the waits and
// the backends' modal loops, which then return.
bool EndRequested();

// The read end of a pipe that receives a byte with every end signal, so
// that a backend's event wait (select, poll) wakes at once; -1 before
// CatchEndSignals. The backend drains it with DrainEndWake.
int EndWakeFd();
void DrainEndWake();

// No signal noted (tests).
void ResetEndRequest();
