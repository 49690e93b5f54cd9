// The program's resources: the string table through LoadText, and the
// About box's description.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "display/dialog.h"
#include "display/text.h"
#include "res/resources.h"

namespace {

// The menu's texts as the player reads them are checked where the menu is
// built; here what every text needs to be readable at all: something to
// read, and one line that fits an item.
TEST(LoadText, EveryTextIsOneShortLine)
{
    for (int i = 0; i < StringTableCount; i++) {
        const char *text = LoadText(StringTable[i].id);
        SCOPED_TRACE(StringTable[i].id);
        EXPECT_STRNE(text, "");
        EXPECT_STREQ(text, StringTable[i].text) << "cut";
        EXPECT_EQ(strcspn(text, "\t\r\n"), strlen(text));
        EXPECT_NE(text[0], ' ');
        EXPECT_NE(text[strlen(text) - 1], ' ');
        for (int j = 0; j < i; j++)
            EXPECT_NE(StringTable[j].id, StringTable[i].id) << "two texts for one id";
    }
}

TEST(LoadText, UnknownIdsGiveAnEmptyText)
{
    for (int id : {0, -1, 8, 9, 13, 23, 45, 55, 60, 64, 69, 78, 91, 1000}) {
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

// Dialog units: a character of the dialog font is 4 wide and 8 high on
// average, a push button's text needs a little more height around it.
enum { CharWidthUnits = 4, LineHeightUnits = 8, ButtonHeightUnits = 12 };

bool Overlap(const DialogControlRecord &a, const DialogControlRecord &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What the player sees of the About box: every control inside the box and
// none over another, every text whole on its one line, the program's
// name and version, where to turn with questions, the icon, and an "OK"
// button to close it with.
TEST(AboutDialog, ShowsEveryControlWholeAndApart)
{
    const DialogTemplateRecord *dialog = FindDialogTemplate("DIALOG_1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_STRNE(dialog->caption, "");
    int buttons = 0, icons = 0;
    std::string texts;
    for (int i = 0; i < dialog->controlCount; i++) {
        const DialogControlRecord &c = dialog->controls[i];
        SCOPED_TRACE(testing::Message() << "control " << i << " " << (c.text ? c.text : "(none)"));
        ASSERT_NE(c.text, nullptr);
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        EXPECT_LE(c.x + c.width, dialog->width);
        EXPECT_LE(c.y + c.height, dialog->height);
        for (int j = 0; j < i; j++)
            EXPECT_FALSE(Overlap(c, dialog->controls[j])) << "covers control " << j;
        if (c.kind == ControlIcon) {
            icons++;
            EXPECT_STREQ(c.text, ICON_NAME);
            continue;
        }
        EXPECT_STRNE(c.text, "");
        EXPECT_LE((int)strlen(c.text) * CharWidthUnits, c.width) << "the text does not fit its line";
        EXPECT_GE(c.height, c.kind == ControlDefButton ? ButtonHeightUnits : LineHeightUnits);
        if (c.kind == ControlDefButton) {
            buttons++;
            EXPECT_STREQ(c.text, "OK");
            EXPECT_EQ(c.id, AboutOkId);
        } else {
            texts += c.text;
            texts += "\n";
        }
        // Plain words: no addresses of any kind.
        std::string text = c.text;
        EXPECT_EQ(text.find('@'), std::string::npos) << text;
        EXPECT_EQ(text.find("://"), std::string::npos) << text;
        EXPECT_EQ(text.find("www."), std::string::npos) << text;
    }
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(icons, 1);
    EXPECT_NE(texts.find("Vorl version " PROGRAM_VERSION), std::string::npos) << texts;
    // Questions are answered inside the program: by Help, on F1.
    EXPECT_NE(texts.find("F1"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("README"), std::string::npos) << texts;
}

TEST(AboutDialog, UnknownNamesFindNothing)
{
    EXPECT_EQ(FindDialogTemplate("DIALOG_2"), nullptr);
    EXPECT_EQ(FindDialogTemplate(""), nullptr);
    EXPECT_EQ(FindDialogTemplate(nullptr), nullptr);
}

}  // namespace
