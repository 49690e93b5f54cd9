// The application's answers to a backend that must save without a close
// message; see session.h.
#include "display/session.h"

SessionRecord Session;
