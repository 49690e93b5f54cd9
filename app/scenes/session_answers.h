// The application's answers to the session questions of a backend
// (display/session.h).
#pragma once

// Fills in Session. Called once by AppMain's start-up.
void AnswerSession();
