// The scene script "init.txt": one command per line, a keyword and up to
// seven decimal numbers, separated by spaces.
#include <cstdio>
#include <cstring>
#include "scene/scene_script.h"
#include "scene/colors.h"
#include "scene/decimal.h"
#include "scene/new_scene_files.h"
#include "paint/draw.h"
#include "paint/palette.h"

enum {
    CountExactly = 0,
    CountAtLeast = 1
};

enum ScriptAction {
    ActionPenWidth,
    ActionLine,
    ActionBox,
    ActionEllipse,
    ActionColor
};

struct ScriptKeywordRecord {
    const char *text;
    int tokens;     // the count a line needs, the keyword counted
    int countRule;  // CountExactly or CountAtLeast
    int action;
    int argument;   // the drawing mode, or the ColorSet entry
};

// Numbered from 1 in this order (ScriptCommand).
static const ScriptKeywordRecord ScriptKeywords[ScriptKeywordCount] = {
    {"PENWIDTH",    2, CountExactly, ActionPenWidth, 0},
    {"LINE",        6, CountAtLeast, ActionLine,     0},
    {"BOX",         6, CountAtLeast, ActionBox,      DrawOutline},
    {"FILLBOX",     6, CountAtLeast, ActionBox,      DrawFill},
    {"ELLIPSE",     6, CountAtLeast, ActionEllipse,  DrawOutline},
    {"FILLELLIPSE", 6, CountAtLeast, ActionEllipse,  DrawFill},
    {"BGCOLOR",     4, CountExactly, ActionColor,    ColorBackground},
    {"WALLCOLOR",   4, CountExactly, ActionColor,    ColorWall},
    {"SANDCOLOR1A", 4, CountExactly, ActionColor,    ColorSand1A},
    {"SANDCOLOR1B", 4, CountExactly, ActionColor,    ColorSand1B},
    {"SANDCOLOR2A", 4, CountExactly, ActionColor,    ColorSand2A},
    {"SANDCOLOR2B", 4, CountExactly, ActionColor,    ColorSand2B},
};

// Set to 0 when a script run starts (and by BuildNewScene before it runs
// the script), to 1 by each colour command carried out; survives until
// the next run.
int ColorsChanged;

int LookUpKeyword(const char *tokenText)
{
    for (int i = 0; i < ScriptKeywordCount; i++) {
        if (strcmp(tokenText, ScriptKeywords[i].text) == 0)
            return i + 1;
    }
    return CommandNone;
}

// An optional sign, then digits up to the first non-digit; text without
// leading digits gives 0.
static int32_t ReadDecimal(const char *text)
{
    int32_t value;
    ReadSignedDecimal(&text, &value);
    return value;
}

static char UpperCase(char c)
{
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

int ParseScriptLine(const char *line, int32_t *tokenValues)
{
    if (line[0] == ';')
        return 0;
    const unsigned char *p = (const unsigned char *)line;
    int count = 0;
    for (;;) {
        while (*p == ' ')
            p++;
        char token[ScriptTokenSize];
        int length = 0;
        while (*p > ' ' && length < ScriptTokenSize)
            token[length++] = UpperCase((char)*p++);
        if (length == ScriptTokenSize)
            return 0;
        token[length] = 0;
        tokenValues[count] = count == 0 ? LookUpKeyword(token) : ReadDecimal(token);
        count++;
        // A control character (the end, a line feed, a tab) ends the line;
        // the only other character that can follow a token is a space.
        if (*p < ' ' || count == ScriptMaxTokens)
            break;
    }
    return count;
}

static bool CountFits(const ScriptKeywordRecord &keyword, int tokenCount)
{
    if (keyword.countRule == CountExactly)
        return tokenCount == keyword.tokens;
    return tokenCount >= keyword.tokens;
}

// A shape names an entry of the palette in effect. A number that is not
// one of its entries (6-255 in six-colour mode, anything outside 0-255)
// has no colour to draw in, so the shape is left out: drawing an entry
// that no palette defined would write an unpredictable cell byte.
static bool PaletteEntryOf(int32_t number, ColorValue *color)
{
    if (number < 0 || number >= Palette.entryCount || number >= PaletteSize)
        return false;
    *color = PaletteColor(number);
    return true;
}

void ExecuteScriptCommand(const int32_t *tokenValues, int tokenCount)
{
    int command = tokenValues[0];
    if (command < 1 || command > ScriptKeywordCount)
        return;
    const ScriptKeywordRecord &keyword = ScriptKeywords[command - 1];
    if (!CountFits(keyword, tokenCount))
        return;
    const int32_t *v = tokenValues + 1;
    ColorValue color = 0;
    switch (keyword.action) {
    case ActionPenWidth:
        SetPenWidth(v[0]);
        break;
    case ActionLine:
        if (PaletteEntryOf(v[4], &color))
            DrawLine(v[0], v[1], v[2], v[3], color);
        break;
    case ActionBox:
        if (PaletteEntryOf(v[4], &color))
            DrawBox(v[0], v[1], v[2], v[3], keyword.argument, color);
        break;
    case ActionEllipse:
        if (PaletteEntryOf(v[4], &color))
            DrawEllipse(v[0], v[1], v[2], v[3], keyword.argument, color);
        break;
    case ActionColor:
        ColorSet[keyword.argument] = MakeColor(v[0], v[1], v[2]);
        ColorsChanged = 1;
        break;
    }
}

bool (*SceneScriptStop)();

void RunSceneScript()
{
    FILE *script = OpenNewSceneFile(RecipeScript, "r");
    if (!script)
        return;
    ColorsChanged = 0;
    char line[ScriptLineSize];
    int32_t tokenValues[ScriptMaxTokens];
    // fgets takes at most ScriptLineSize - 1 characters; the rest of a
    // longer line comes with the next read, as a line of its own.
    while (!(SceneScriptStop && SceneScriptStop()) && fgets(line, sizeof line, script)) {
        int tokenCount = ParseScriptLine(line, tokenValues);
        if (tokenCount > 0)
            ExecuteScriptCommand(tokenValues, tokenCount);
    }
    fclose(script);
    SetPenWidth(0);
    if (ColorsChanged)
        UseColorSet();
}
