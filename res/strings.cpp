// The string table: the texts of the system menu and the window title.
#include "res/resources.h"

// A menu choice's id is its base plus its position. For example, TextSpeedBase + 3 = 43 names
// "Fast", and TextSandBase + 4 = 54 names "Magical sand".
const StringTableRecord StringTable[] = {
    {TextPen, "Pen"},
    {TextEraser, "Eraser"},
    {TextSpeed, "Speed"},
    {TextTitle, "Vorl"},
    {TextSand1, "Kind of sand1"},
    {TextSand2, "Kind of sand2"},
    {TextClear, "Clear"},
    {TextDrawingOn, "Drawing on"},
    {TextAbout, "About vorl"},
    {TextPenBase + 0, "Thin"},
    {TextPenBase + 1, "Normal"},
    {TextPenBase + 2, "Thick"},
    {TextEraserBase + 0, "Small"},
    {TextEraserBase + 1, "Normal"},
    {TextEraserBase + 2, "Big"},
    {TextSpeedBase + 0, "Stop"},
    {TextSpeedBase + 1, "Slow"},
    {TextSpeedBase + 2, "Normal"},
    {TextSpeedBase + 3, "Fast"},
    {TextSpeedBase + 4, "No wait"},
    {TextSandBase + 0, "Normal sand"},
    {TextSandBase + 1, "Heavy sand"},
    {TextSandBase + 2, "Dusty sand"},
    {TextSandBase + 3, "Boiling sand"},
    {TextSandBase + 4, "Magical sand"},
};

// The header declares StringTable without a size. So the count is worked out here, where the size
// is known, and it follows any entry that is added.
const int StringTableCount = sizeof StringTable / sizeof StringTable[0];
