// The program's resources: the string table through LoadText, and the
// About box's description.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "display/dialog.h"
#include "display/text.h"
#include "res/resources.h"

namespace {

TEST(LoadText, GivesEveryTextOfTheTable)
{
    const struct {
        int id;
        const char *text;
    } texts[] = {
        {1, "Pen"}, {2, "Eraser"}, {3, "Speed"}, {4, "Vorl"}, {5, "Kind of sand1"},
        {6, "Kind of sand2"}, {7, "Clear"}, {10, "Drawing on"}, {11, "About vorl"},
        {20, "Thin"}, {21, "Normal"}, {22, "Thick"},
        {30, "Small"}, {31, "Normal"}, {32, "Big"},
        {40, "Stop"}, {41, "Slow"}, {42, "Normal"}, {43, "Fast"}, {44, "No wait"},
        {50, "Normal sand"}, {51, "Heavy sand"}, {52, "Dusty sand"},
        {53, "Boiling sand"}, {54, "Magical sand"},
        {12, "Zoom"}, {70, "1x"}, {71, "2x"}, {72, "3x"}, {73, "4x"}, {74, "5x"},
        {75, "6x"}, {76, "7x"}, {77, "8x"}, {80, "Pause"}, {81, "Step one frame"},
        {82, "Undo"}, {83, "Redo"}, {84, "Save now"}, {85, "Screenshot"},
        {86, "Record GIF"}, {87, "Save replay"},
    };
    for (const auto &t : texts)
        EXPECT_STREQ(LoadText(t.id), t.text) << t.id;
    EXPECT_EQ(StringTableCount, (int)(sizeof texts / sizeof texts[0]));
}

TEST(LoadText, UnknownIdsGiveAnEmptyText)
{
    for (int id : {0, -1, 8, 9, 13, 23, 45, 55, 60, 64, 69, 78, 88, 1000}) {
        LoadText(1);
        EXPECT_STREQ(LoadText(id), "") << id;
    }
}

TEST(LoadText, EveryCallOverwritesTheOneBuffer)
{
    const char *first = LoadText(TextPen);
    const char *second = LoadText(TextClear);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "Clear");
}

TEST(AboutDialog, IsLaidOutInDialogUnits)
{
    const DialogTemplateRecord *dialog = FindDialogTemplate("DIALOG_1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->x, 5);
    EXPECT_EQ(dialog->y, 49);
    EXPECT_EQ(dialog->width, 219);
    EXPECT_EQ(dialog->height, 79);
    EXPECT_EQ(strlen(dialog->caption), 1u);
    const DialogControlRecord expected[] = {
        {ControlText, -1, 32, 7, 101, 8, nullptr},
        {ControlText, -1, 142, 7, 73, 8, nullptr},
        {ControlIcon, -1, 11, 3, 16, 14, "ICON_1"},
        {ControlText, -1, 43, 24, 134, 8, nullptr},
        {ControlText, -1, 12, 48, 200, 8, nullptr},
        {ControlDefButton, 1, 81, 62, 50, 14, "OK"},
    };
    ASSERT_EQ(dialog->controlCount, 6);
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(testing::Message() << "control " << i);
        const DialogControlRecord &c = dialog->controls[i];
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_EQ(c.id, expected[i].id);
        EXPECT_EQ(c.x, expected[i].x);
        EXPECT_EQ(c.y, expected[i].y);
        EXPECT_EQ(c.width, expected[i].width);
        EXPECT_EQ(c.height, expected[i].height);
        ASSERT_NE(c.text, nullptr);
        if (expected[i].text != nullptr) {
            EXPECT_STREQ(c.text, expected[i].text);
        }
        // Plain words: no addresses of any kind.
        std::string text = c.text;
        EXPECT_EQ(text.find('@'), std::string::npos) << text;
        EXPECT_EQ(text.find("://"), std::string::npos) << text;
        EXPECT_EQ(text.find("www."), std::string::npos) << text;
    }
    EXPECT_NE(std::string(dialog->controls[0].text).find("Vorl"), std::string::npos);
}

TEST(AboutDialog, UnknownNamesFindNothing)
{
    EXPECT_EQ(FindDialogTemplate("DIALOG_2"), nullptr);
    EXPECT_EQ(FindDialogTemplate(""), nullptr);
    EXPECT_EQ(FindDialogTemplate(nullptr), nullptr);
}

}  // namespace
