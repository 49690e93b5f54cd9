/*
 * Tests the scene script. ParseScriptLine splits one line into values: the keyword's number first,
 * then numbers. ExecuteScriptCommand acts on those values. RunSceneScript reads "init.txt" from
 * the fixture's temporary folder, one line at a time. The parse table pins down the tokenising
 * rules, the Script fixture pushes single lines through parse and then execute, and the file tests
 * check drawing order, the pen width and palette left at the end, and how long lines are cut into
 * pieces.
 */
#include "tests/scene/scene_fixture.h"
#include "scene/scene_script.h"

namespace {

// One parse expectation: the line, the count ParseScriptLine must return, and the leading values
// it must write; slots past values are not checked.
struct ParseCase {
    const char *line;
    int count;
    std::vector<int32_t> values;
};

// A trailing space adds a 0 token and a tab ends the line. A number is read up to the first other
// character, and a token without digits reads as 0: in the BOX case "12ab" gives 12, while "abc",
// "-" and "+" give 0. ';' makes a comment only as the very first character.
const ParseCase ParseCases[] = {
    {"PENWIDTH 3", 2, {CommandPenWidth, 3}},
    {"penwidth 3 ", 3, {CommandPenWidth, 3, 0}},
    {"Line 1 2 3 4 5\n", 6, {CommandLine, 1, 2, 3, 4, 5}},
    {"LINE 1 2 3 4 5 \n", 7, {CommandLine, 1, 2, 3, 4, 5, 0}},
    {"LINE  1   2", 3, {CommandLine, 1, 2}},
    {"   LINE 1", 2, {CommandLine, 1}},
    {"LINE 1 2 3 4 5 6 7 8 9", 8, {CommandLine, 1, 2, 3, 4, 5, 6, 7}},
    {"WALLCOLOR 256 -1 300\r\n", 4, {CommandWallColor, 256, -1, 300}},
    {"BOX 12ab +4 -0 abc - +", 7, {CommandBox, 12, 4, 0, 0, 0, 0}},
    {"fillellipse 1", 2, {CommandFillEllipse, 1}},
    {"sandcolor2b", 1, {CommandSandColor2B}},
    // Comments and lines that end early.
    {"; LINE 1 2 3 4 5", 0, {}},
    {"  ;LINE 1 2 3 4 5", 6, {CommandNone, 1, 2, 3, 4, 5}},
    {"LINE\t1 2 3 4 5", 1, {CommandLine}},
    {"LINE 1\t2 3 4 5", 2, {CommandLine, 1}},
    {"", 1, {CommandNone}},
    {"\n", 1, {CommandNone}},
    {"   ", 1, {CommandNone}},
    {"LINE\xe9 1", 2, {CommandNone, 1}},
    // Fourteen characters are a token; fifteen reject the line.
    {"BOX 00000000000007 1", 3, {CommandBox, 7, 1}},
    {"BOX 1 000000000000000", 0, {}},
    {"ABCDEFGHIJKLMN 1", 2, {CommandNone, 1}},
    {"ABCDEFGHIJKLMNO 1", 0, {}},
    {"LINE 1 2 3 4 5 6 7 000000000000000", 8, {CommandLine, 1, 2, 3, 4, 5, 6, 7}},
    // Numbers keep their low 32 bits.
    {"BOX -9999999999999", 2, {CommandBox, (int32_t)(uint32_t)(0 - (uint64_t)9999999999999ull)}},
};

TEST(ScriptParse, SplitsLinesIntoCommandAndNumbers)
{
    for (const ParseCase &c : ParseCases) {
        SCOPED_TRACE(c.line);
        // Every slot starts at 12345, so a slot the parser should write but leaves alone shows as
        // a mismatch.
        int32_t values[ScriptMaxTokens];
        for (int32_t &v : values)
            v = 12345;
        ASSERT_EQ(ParseScriptLine(c.line, values), c.count);
        for (size_t i = 0; i < c.values.size(); i++)
            EXPECT_EQ(values[i], c.values[i]) << "token " << i;
    }
}

TEST(ScriptParse, KeywordsAreExactAndNumberedInTableOrder)
{
    const char *keywords[] = {"PENWIDTH", "LINE", "BOX", "FILLBOX", "ELLIPSE", "FILLELLIPSE",
                              "BGCOLOR", "WALLCOLOR", "SANDCOLOR1A", "SANDCOLOR1B",
                              "SANDCOLOR2A", "SANDCOLOR2B"};
    // Keyword numbers start at 1 in the listed order. LookUpKeyword matches case exactly, so
    // ParseScriptLine must fold case itself for "penwidth" and "Line" to parse.
    for (int i = 0; i < ScriptKeywordCount; i++)
        EXPECT_EQ(LookUpKeyword(keywords[i]), i + 1) << keywords[i];
    for (const char *other : {"line", "LINES", "LIN", "", "BOX "})
        EXPECT_EQ(LookUpKeyword(other), CommandNone) << other;
}

// Runs one line as RunSceneScript would, parse then execute, skipping execution when the parse
// rejects the line with 0.
class Script : public SceneTest {
protected:
    // CountCells(0) equal to FieldCells means nothing was drawn.
    int CountCells(Cell value)
    {
        int n = 0;
        for (Cell c : Field)
            n += c == value;
        return n;
    }
    void Run(const char *line)
    {
        int32_t values[ScriptMaxTokens];
        int count = ParseScriptLine(line, values);
        if (count > 0)
            ExecuteScriptCommand(values, count);
    }
};

// Colour commands act only with exactly four tokens and PENWIDTH only with two, so a trailing
// space, which adds a 0 token, cancels them. Shapes need at least six tokens and ignore extras, so
// a trailing space or surplus numbers still draw.
TEST_F(Script, CommandsNeedTheirTokenCounts)
{
    struct {
        const char *line;
        bool colorChanged;
    } colorCases[] = {
        {"WALLCOLOR 1 2 3", true},
        {"WALLCOLOR 1 2", false},
        {"WALLCOLOR 1 2 3 ", false},
        {"WALLCOLOR 1 2 3 4", false},
    };
    for (const auto &c : colorCases) {
        SCOPED_TRACE(c.line);
        ResetColors();
        ColorsChanged = 0;
        Run(c.line);
        EXPECT_EQ(ColorSet[ColorWall] == MakeColor(1, 2, 3), c.colorChanged);
        EXPECT_EQ(ColorsChanged, c.colorChanged ? 1 : 0);
    }
    struct {
        const char *line;
        int cells;
    } shapeCases[] = {
        {"FILLBOX 10 10 20 20", 0},
        {"FILLBOX 10 10 20 20 1", 1},
        {"FILLBOX 10 10 20 20 1 ", 1},
        {"FILLBOX 10 10 20 20 1 9 9", 1},
        {"LINE 10 15 30 15", 0},
        {"LINE 10 15 30 15 1 ", 1},
    };
    for (const auto &c : shapeCases) {
        SCOPED_TRACE(c.line);
        memset(Field, 0, sizeof Field);
        Run(c.line);
        // (15, 15) lies inside the filled box and on the line from x 10 to 30 at y 15.
        EXPECT_EQ(Field[CellOffset(15, 15)], c.cells ? KindWall : KindEmpty);
    }
    Run("PENWIDTH 4 ");
    EXPECT_EQ(DrawState.penWidth, 0);
    Run("PENWIDTH 4");
    EXPECT_EQ(DrawState.penWidth, 4);
}

TEST_F(Script, ColoursTakeTheLowEightBitsOfEachNumber)
{
    Run("WALLCOLOR 256 -1 300");
    // 256 keeps 0, -1 keeps 255, and 300 keeps 300 - 256 = 44.
    EXPECT_EQ(ColorSet[ColorWall], MakeColor(0, 255, 44));
    Run("sandcolor1a 1 2 3");
    EXPECT_EQ(ColorSet[ColorSand1A], MakeColor(1, 2, 3));
    Run("BGCOLOR -9999999999999 0 0");  // 9999999999999 is 0x9184E729FFF
    // The low byte of the number is 0xFF, so its negation ends in 0x01 and red is 1.
    EXPECT_EQ(ColorRed(ColorSet[ColorBackground]), (0x100 - 0xFF) & 255);
}

// Only entries of the installed palette draw: 6-255 have no colour while
// it holds six, and numbers outside 0-255 never name an entry.
TEST_F(Script, ShapesInColoursOutsideThePaletteDrawNothing)
{
    for (const char *line : {"FILLBOX 10 10 20 20 6", "FILLBOX 10 10 20 20 255",
                             "FILLBOX 10 10 20 20 -1", "FILLBOX 10 10 20 20 256",
                             "LINE 10 15 30 15 7", "ELLIPSE 0 0 40 40 100"}) {
        SCOPED_TRACE(line);
        Run(line);
        EXPECT_EQ(CountCells(0), FieldCells);
    }
    // Once all PaletteSize entries are installed, entry 7 draws, while 256 still names nothing and
    // leaves the 7 already drawn there.
    BeginPalette();
    for (int j = 0; j < PaletteSize; j++)
        AddPaletteColor(MakeColor(j, j, 255 - j));
    FinishPalette();
    Run("FILLBOX 10 10 20 20 7");
    EXPECT_EQ(Field[CellOffset(15, 15)], 7);
    Run("FILLBOX 10 10 20 20 256");
    EXPECT_EQ(Field[CellOffset(15, 15)], 7);
}

TEST_F(Script, MissingScriptChangesNothing)
{
    SetPenWidth(3);
    ColorsChanged = 1;
    // The fresh folder holds no init.txt, so the run leaves the pen, the colour flag and the field
    // untouched.
    RunSceneScript();
    EXPECT_EQ(DrawState.penWidth, 3);
    EXPECT_EQ(ColorsChanged, 1);
    EXPECT_EQ(CountCells(0), FieldCells);
}

TEST_F(Script, RunDrawsLinesInOrderAndEndsWithPenWidthZero)
{
    // The LINE's extra word reads as a seventh token of 0, which a shape ignores.
    WriteText("init.txt",
              "; a box drawn with a thick pen\n"
              "PENWIDTH 3\n"
              "BOX 50 100 150 200 1\n"
              "fillbox 200 100 250 150 1\n"
              "FILLBOX 210 110 220 120 0\n"
              "LINE 10 300 100 300 1 extra\n");
    RunSceneScript();
    EXPECT_EQ(DrawState.penWidth, 0);
    EXPECT_EQ(ColorsChanged, 0);
    // No colour command ran, yet the run still leaves a six-entry palette installed.
    EXPECT_EQ(Palette.entryCount, 6);
    // A pen 3 wide covers the edge and a cell on each side.
    EXPECT_EQ(Field[CellOffset(100, 99)], KindWall);
    EXPECT_EQ(Field[CellOffset(100, 100)], KindWall);
    EXPECT_EQ(Field[CellOffset(100, 101)], KindWall);
    // (100, 150) is inside the outlined box, (230, 130) is in the filled box, and (215, 115) is in
    // its part refilled with 0.
    EXPECT_EQ(Field[CellOffset(100, 150)], KindEmpty);
    EXPECT_EQ(Field[CellOffset(230, 130)], KindWall);
    EXPECT_EQ(Field[CellOffset(215, 115)], KindEmpty);
    EXPECT_EQ(Field[CellOffset(50, 300)], KindWall);
}

TEST_F(Script, ColourCommandsInstallTheSixColoursAtTheEnd)
{
    WriteText("init.txt", "FILLBOX 10 10 20 20 1\nWALLCOLOR 9 8 7\n");
    BeginPalette();
    for (int j = 0; j < PaletteSize; j++)
        AddPaletteColor(MakeColor(j, 0, 0));
    FinishPalette();
    // Set before the run to show that installing the colours does not clear it.
    BackgroundFlag = 1;
    RunSceneScript();
    EXPECT_EQ(ColorsChanged, 1);
    // The full palette set up above is replaced by six colours, the wall entry taking the script's
    // WALLCOLOR value.
    EXPECT_EQ(Palette.entryCount, 6);
    EXPECT_EQ(Palette.backBufferColors[KindWall], MakeColor(9, 8, 7));
    EXPECT_EQ(Field[CellOffset(15, 15)], KindWall);
    EXPECT_EQ(BackgroundFlag, 1);  // the script alone leaves the flag
}

// One read takes 254 characters; the rest of the line is read as a line.
TEST_F(Script, LongLinesAreReadInPiecesOf254)
{
    struct {
        int spaces;
        bool drawn;
    } cases[] = {{230, true}, {233, true}, {234, false}, {253, false}, {254, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spaces);
        memset(Field, 0, sizeof Field);
        WriteText("init.txt", std::string(c.spaces, ' ') + "FILLBOX 10 10 20 20 1\n");
        RunSceneScript();
        EXPECT_EQ(Field[CellOffset(15, 15)], c.drawn ? KindWall : KindEmpty);
    }
}

}  // namespace
