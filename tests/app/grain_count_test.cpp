// A scene with fewer grains than a new scene, as an older build or another
// tool saves it: loaded, run by the frame cycle and saved with its own
// count, and carried whole by a replay's start.
#include "capture_fixture.h"
#include <cstdio>
#include <string>
#include "app/replay/replay_file.h"
#include "app/replay/replay_player.h"
#include "replay_craft.h"
#include "scene/scene_file.h"
#include "sim/grains.h"

namespace {

enum {
    FewGrains = 100,
    CountAt = 20,
    PlainGrainsAt = SceneFixedSize + SceneColorSetBytes + FieldCells
};

class GrainCountTest : public CaptureTest {
protected:
    // A new scene's cells with only its first count grains, saved as name.
    static void WriteSceneOf(int count, const char *name)
    {
        BuildNewScene();
        ParticleList.count = (int16_t)count;
        ASSERT_TRUE(SetSceneFileName(name));
        ASSERT_EQ(SaveScene(), 1) << SceneFailureReason();
    }

    static int GrainMarks()
    {
        int marks = 0;
        for (int i = 0; i < FieldCells; i++) {
            int kind = CellKindOf(Field[i]);
            marks += kind >= KindSand1A && kind <= KindSand2B;
        }
        return marks;
    }

    static int CountIn(const std::vector<uint8_t> &image)
    {
        return (int16_t)(image[CountAt] | image[CountAt + 1] << 8);
    }
};

TEST_F(GrainCountTest, AFewGrainsLoadRunAndAreSavedAsFew)
{
    WriteSceneOf(FewGrains, "few.vorl");
    BuildNewScene();
    const std::vector<int32_t> unlisted(ParticleList.entries + FewGrains,
                                        ParticleList.entries + NewSceneGrainCount);
    ASSERT_EQ(LoadScene(), 1) << SceneFailureReason();
    ASSERT_EQ(ParticleList.count, FewGrains);
    const std::vector<int32_t> start(ParticleList.entries, ParticleList.entries + FewGrains);
    ASSERT_EQ(GrainMarks(), 0) << "a new scene's grains start unmarked";

    RunSimulation(60);
    // Only the listed grains move, and each marks at most the one cell it
    // lies on.
    EXPECT_TRUE(std::vector<int32_t>(ParticleList.entries, ParticleList.entries + FewGrains) != start);
    EXPECT_GT(GrainMarks(), 0);
    EXPECT_LE(GrainMarks(), FewGrains);
    EXPECT_TRUE(std::vector<int32_t>(ParticleList.entries + FewGrains, ParticleList.entries + NewSceneGrainCount)
                == unlisted);

    ASSERT_TRUE(SetSceneFileName("again.vorl"));
    ASSERT_EQ(SaveScene(), 1) << SceneFailureReason();
    const std::string text = FileText("again.vorl");
    const std::vector<uint8_t> saved(text.begin(), text.end());
    EXPECT_EQ(saved.size(), (size_t)PlainGrainsAt + SceneGrainBytes * FewGrains);
    EXPECT_EQ(CountIn(saved), FewGrains);
    EXPECT_TRUE(saved == Scene());
}

// A replay starting at such a scene, and one whose "Clear" brings such a
// scene back, is checked and played with the count it holds.
TEST_F(GrainCountTest, AReplayCarriesAFewGrainScene)
{
    for (int count : {0, (int)FewGrains, (int)ParticleCapacity}) {
        SCOPED_TRACE(count);
        BuildNewScene();
        for (int i = NewSceneGrainCount; i < ParticleCapacity; i++)
            ParticleList.entries[i] = CellOffset(1 + i % 334, 100 + i % 300);
        ParticleList.count = (int16_t)count;
        const std::vector<uint8_t> image = Scene();
        ASSERT_EQ(CountIn(image), count);
        ReplayInput clear = Input(InputClear, 5);
        clear.image = image.data();
        clear.imageLength = image.size();
        const std::vector<uint8_t> bytes = CraftReplay({clear}, 10, 0);
        FILE *file = fopen("few.vorlreplay", "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        fclose(file);
        ASSERT_TRUE(LoadReplayFile("few.vorlreplay")) << ReplayFailureReason();
        BuildNewScene();
        BeginReplay();
        EXPECT_EQ(ParticleList.count, count) << "the start's scene";
        PlayReplayToEnd(nullptr);
        EXPECT_EQ(ParticleList.count, count) << "the scene after its Clear";
        EndReplay();
    }
}

}  // namespace
