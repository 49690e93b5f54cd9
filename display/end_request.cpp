// End signals become a note the frame cycle reads, and a byte in a pipe
// that wakes the event wait: a signal handler may do no more than that.
#include "display/end_request.h"
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

EndRequestRecord EndRequest = {0, nullptr, -1, -1};

static const int EndSignals[] = {SIGINT, SIGTERM, SIGHUP};

static void WakeTheWait()
{
    if (EndRequest.wakeWrite >= 0) {
        char byte = 1;
        // A full pipe wakes the wait as well: the byte may go.
        (void)!write(EndRequest.wakeWrite, &byte, 1);
    }
}

static void NoteEndSignal(int number)
{
    int savedErrno = errno;
    EndRequest.signal = number;
    WakeTheWait();
    errno = savedErrno;
}

void RequestEnd(const char *why)
{
    if (!EndRequest.why)
        EndRequest.why = why;
    WakeTheWait();
}

void CatchEndSignals()
{
    if (EndRequest.wakeRead < 0) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            EndRequest.wakeRead = ends[0];
            EndRequest.wakeWrite = ends[1];
        }
    }
    struct sigaction action = {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes go on; the event wait (select) is never restarted
    // and returns, which is what wakes it.
    action.sa_flags = SA_RESTART;
    for (int number : EndSignals)
        sigaction(number, &action, nullptr);
}

bool EndRequested()
{
    return EndRequest.signal != 0 || EndRequest.why != nullptr;
}

int EndWakeFd()
{
    return EndRequest.wakeRead;
}

void DrainEndWake()
{
    char bytes[64];
    while (EndRequest.wakeRead >= 0 && read(EndRequest.wakeRead, bytes, sizeof bytes) > 0) {
    }
}

void ResetEndRequest()
{
    EndRequest.signal = 0;
    EndRequest.why = nullptr;
    DrainEndWake();
}
