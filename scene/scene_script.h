// The scene script "init.txt": lines, boxes, ellipses, pen width and
// colours that shape every new scene.
#pragma once
#include <cstdint>

enum {
    ScriptLineSize = 255,   // one read takes at most 254 characters
    ScriptTokenSize = 15,   // a token of 15 characters rejects the line
    ScriptMaxTokens = 8,
    ScriptKeywordCount = 12
};

enum ScriptCommand {
    CommandNone = 0,
    CommandPenWidth = 1,
    CommandLine = 2,
    CommandBox = 3,
    CommandFillBox = 4,
    CommandEllipse = 5,
    CommandFillEllipse = 6,
    CommandBgColor = 7,
    CommandWallColor = 8,
    CommandSandColor1A = 9,
    CommandSandColor1B = 10,
    CommandSandColor2A = 11,
    CommandSandColor2B = 12
};

// Runs "init.txt"; a missing file changes nothing. Stops before the next
// line once SceneScriptStop says so.
void RunSceneScript();

// Asked before each line: true stops a long script where it is, because
// the program is ending. Null (the start): every script runs to its end.
// Set by the window program once it catches the end signals; lives to
// exit.
extern bool (*SceneScriptStop)();

// Splits one line into the command number and up to seven numbers; returns
// the token count, 0 for a comment or a rejected line.
int ParseScriptLine(const char *line, int32_t *tokenValues);

// 1-12 for a keyword, 0 otherwise (exact, case-sensitive).
int LookUpKeyword(const char *tokenText);

// Carries out one parsed line when its token count fits the command.
void ExecuteScriptCommand(const int32_t *tokenValues, int tokenCount);

// 0 when a script run starts (BuildNewScene clears it too, for a missing
// script), 1 once a colour command has been carried out; survives until
// the next run.
extern int ColorsChanged;
