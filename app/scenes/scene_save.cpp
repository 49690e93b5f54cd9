// A save that fails must not pass unnoticed: the player's work is at
// stake, and a player started from a desktop menu never sees standard
// error.
#include "app/scenes/scene_save.h"
#include <cstdio>
#include "display/dialog.h"
#include "display/text.h"
#include "res/resources.h"
#include "scene/scene_file.h"

enum { SaveMessageSize = SceneNameSize + 1024 };

// The message of the last failed save; only while one box is shown.
static char SaveMessage[SaveMessageSize];

static void DescribeFailure(const char *question)
{
    const char *separator = question ? "\n\n" : "";
    if (!question)
        question = "";
    if (SceneFileName[0] == 0) {
        snprintf(SaveMessage, sizeof SaveMessage,
                 "This scene has no scene file, so it cannot be saved: the file named at start "
                 "could not be used, and a file that is not a scene is never saved over.%s%s",
                 separator, question);
        return;
    }
    snprintf(SaveMessage, sizeof SaveMessage, "The scene could not be saved to \"%s\": %s.%s%s",
             SceneFileName, SceneFailureReason(), separator, question);
}

bool SaveSceneTellingPlayer()
{
    if (SaveScene())
        return true;
    DescribeFailure(nullptr);
    MessageBoxOk(SaveMessage, LoadText(TextTitle));
    return false;
}

bool SaveSceneOrAsk(const char *question)
{
    // Without a file the scene is lost as surely as with a failed save.
    if (SceneFileName[0] != 0 && SaveScene())
        return true;
    DescribeFailure(question);
    return MessageBoxYesNo(SaveMessage, LoadText(TextTitle));
}
