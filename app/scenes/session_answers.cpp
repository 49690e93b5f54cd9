// The scene side of the session: saving when the web page is left, a
// copy of the scene for its download button, and what became of a drop.
#include "app/scenes/session_answers.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_format.h"
#include "app/replay/replay_link_commands.h"
#include "app/scenes/program_end.h"
#include <cstdio>
#include <cstring>
#include "display/session.h"
#include "scene/scene_file.h"

static const char *SaveSceneNow()
{
    if (!SceneFileName[0])
        return nullptr;
    if (!SaveScene()) {
        fprintf(stderr, "vorl: %s not saved: %s\n", SceneFileName, SceneFailureReason());
        return nullptr;
    }
    return SceneFileName;
}

static bool SaveSceneCopy(const char *path)
{
    char current[SceneNameSize];
    memcpy(current, SceneFileName, sizeof current);
    bool saved = SetSceneFileName(path) && SaveScene();
    memcpy(SceneFileName, current, sizeof SceneFileName);
    return saved;
}

static const char *SceneBaseName()
{
    const char *base = strrchr(SceneFileName, '/');
    base = base ? base + 1 : SceneFileName;
    return base[0] ? base : DEFAULT_SCENE_FILE_NAME;
}

// A replay is opened when it loaded to play, a scene when it became the
// current one.
static const char *DropRefusal(const char *name)
{
    if (LooksLikeReplay(name))
        return ReplayFailureReason()[0] ? ReplayFailureReason() : nullptr;
    return strcmp(SceneFileName, name) == 0 ? nullptr : SceneFailureReason();
}

void AnswerSession()
{
    Session.saveScene = SaveSceneNow;
    Session.saveSceneCopy = SaveSceneCopy;
    Session.sceneBaseName = SceneBaseName;
    Session.dropRefusal = DropRefusal;
    Session.pasteRefusal = ReplayLinkRefusal;
    long replay = ReplayFileMaxBytes, scene = SceneImageMaxSize;
    Session.largestOpenedFile = replay > scene ? replay : scene;
    Session.endNow = EndWithoutAsking;
}
