// Requests to end the program that come from outside the window: SIGINT
// (Ctrl+C in the terminal), SIGTERM (a logout, a shutdown) and SIGHUP
// (the terminal closed), and the window taken away by another program.
// The handler only notes the request and wakes the event wait; the frame
// cycle ends the program between two frames.
#pragma once
#include <csignal>

// Zero at start; set by the signal handler, never cleared (the program is
// ending); wiped only by ResetEndRequest (tests). Lives to exit.
struct EndRequestRecord {
    volatile sig_atomic_t signal;  // the last end signal, 0 for none
    const char *why;               // a request that is no signal; null for none
    int wakeRead, wakeWrite;       // the wake pipe; -1 until made
};
extern EndRequestRecord EndRequest;

// Catches the three end signals from now on. A signal that comes while
// the scene is being saved only notes itself again, so it cannot cut the
// save short. Called once by AppMain's start-up.
void CatchEndSignals();

// Asks for the end that a signal gives, for a reason that is no signal
// (why, a fixed text, names it on standard error). Not for signal
// handlers. Called by a backend whose window was destroyed from outside.
void RequestEnd(const char *why);

// True once an end signal or a request came. Read by the frame cycle, the waits and
// the backends' modal loops, which then return.
bool EndRequested();

// The read end of a pipe that receives a byte with every end signal, so
// that a backend's event wait (select, poll) wakes at once; -1 before
// CatchEndSignals. The backend drains it with DrainEndWake.
int EndWakeFd();
void DrainEndWake();

// No signal noted (tests).
void ResetEndRequest();
