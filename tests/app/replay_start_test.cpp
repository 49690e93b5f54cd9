// Every number of a replay's start is checked against its documented
// range: both ends are kept and one past either end is refused, so that a
// file no session can have written never plays.
#include "capture_fixture.h"
#include <string>
#include "app/replay/replay_format.h"
#include "app/replay/replay_state.h"
#include "display/messages.h"

namespace {

// The start's fixed numbers, in the file's order.
enum {
    AtGateFrame = 8,
    AtOpenings = 12,
    AtResumeSpeed = 24,
    AtSteps = 25,
    AtDrawing = 29,
    AtDrag = 30,
    AtDragX = 31,
    AtDragY = 33,
    AtStrokeOpen = 35,
    AtScene = 36
};

class ReplayStartTest : public CaptureTest {
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        std::vector<uint8_t> buffer(ReplayStartMaxBytes);
        ByteSink sink = {buffer.data(), buffer.size(), 0, false};
        ASSERT_TRUE(StoreReplayStart(sink, 100, nullptr, nullptr));
        buffer.resize(sink.used);
        fresh = buffer;
        ASSERT_EQ(fresh[fresh.size() - StepCountBytes], 0) << "a fresh scene has no undo steps";
        packedScene.assign(fresh.begin() + AtScene, fresh.end() - StepCountBytes);
    }

    // Undo steps, redo steps, and of them the ones kept with their scenes.
    static const int StepCountBytes = 4;
    std::vector<uint8_t> fresh;        // the start of a fresh scene
    std::vector<uint8_t> packedScene;  // its packed scene

    static bool Accepted(const std::vector<uint8_t> &start)
    {
        ByteSource source = {start.data(), start.size(), 0, false};
        uint32_t frame = 0;
        return ReadReplayStart(source, 0, false, &frame) && source.used == start.size();
    }

    std::vector<uint8_t> WithNumber(size_t at, int size, uint32_t value) const
    {
        std::vector<uint8_t> start = fresh;
        for (int i = 0; i < size; i++)
            start[at + (size_t)i] = (uint8_t)(value >> (8 * i));
        return start;
    }

    // The fresh start with undo and redo steps, the kept ones each with
    // the fresh scene.
    std::vector<uint8_t> WithSteps(int undo, int redo, int keptUndo, int keptRedo) const
    {
        std::vector<uint8_t> start(fresh.begin(), fresh.end() - StepCountBytes);
        start.push_back((uint8_t)undo);
        start.push_back((uint8_t)redo);
        start.push_back((uint8_t)keptUndo);
        start.push_back((uint8_t)keptRedo);
        for (int i = 0; i < keptUndo + keptRedo; i++)
            start.insert(start.end(), packedScene.begin(), packedScene.end());
        return start;
    }
};

TEST_F(ReplayStartTest, EachNumberIsKeptAtBothEndsOfItsRangeAndRefusedOnePast)
{
    ASSERT_TRUE(Accepted(fresh));
    const struct {
        const char *what;
        size_t at;
        int size;
        int64_t low, high;
    } numbers[] = {
        {"gate frame counter", AtGateFrame, 4, 0, 1760},
        {"gate opening counter", AtOpenings, 4, 1, 7},
        {"speed Pause resumes", AtResumeSpeed, 1, 1, 9},
        {"step requests waiting", AtSteps, 4, 0, 1048576},
        {"drawing on", AtDrawing, 1, 0, 1},
        {"drag", AtDrag, 1, 0, 2},
        {"drag's last x", AtDragX, 2, PointMinX, PointMaxX},
        {"drag's last y", AtDragY, 2, PointMinY, PointMaxY},
        {"stroke begun", AtStrokeOpen, 1, 0, 1},
    };
    for (const auto &n : numbers) {
        SCOPED_TRACE(n.what);
        EXPECT_TRUE(Accepted(WithNumber(n.at, n.size, (uint32_t)n.low))) << n.low;
        EXPECT_TRUE(Accepted(WithNumber(n.at, n.size, (uint32_t)n.high))) << n.high;
        EXPECT_FALSE(Accepted(WithNumber(n.at, n.size, (uint32_t)(n.high + 1)))) << n.high + 1;
        // Below the range; from an unsigned 0, the largest number the
        // field holds.
        uint32_t below = n.low != 0 ? (uint32_t)(n.low - 1) : n.size == 4 ? 0xFFFFFFFFu : (1u << (8 * n.size)) - 1;
        EXPECT_FALSE(Accepted(WithNumber(n.at, n.size, below))) << below;
    }
}

TEST_F(ReplayStartTest, UndoAndRedoStepsAreKeptUpToTheirSum)
{
    const struct {
        int undo, redo, keptUndo, keptRedo;
        bool kept;
    } cases[] = {
        {0, 0, 0, 0, true},
        {UndoSteps, 0, UndoSteps, 0, true},
        {0, UndoSteps, 0, UndoSteps, true},
        {25, 25, 25, 25, true},
        {UndoSteps, 0, 0, 0, true},     // counted, none reached
        {30, 20, 1, 1, true},
        {UndoSteps + 1, 0, 0, 0, false},
        {0, UndoSteps + 1, 0, 0, false},
        {26, 25, 0, 0, false},
        {255, 255, 0, 0, false},
        {3, 0, 4, 0, false},            // more kept than there are
        {0, 3, 0, 4, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Accepted(WithSteps(c.undo, c.redo, c.keptUndo, c.keptRedo)), c.kept)
            << c.undo << " undo, " << c.redo << " redo, " << c.keptUndo << " and " << c.keptRedo << " kept";
}

// A packed scene's length runs from 1 to the longest scene image.
TEST_F(ReplayStartTest, APackedSceneOfNoBytesOrTooManyIsRefused)
{
    for (size_t length : {(size_t)0, (size_t)SceneImageMaxSize + 1}) {
        std::vector<uint8_t> image(length, 0), bytes(PackedSizeBound(length));
        size_t packedLength = PackBytes(image.data(), length, bytes.data(), bytes.size());
        std::vector<uint8_t> packed(packedLength + 2 * PackMaxVarintBytes);
        ByteSink sink = {packed.data(), packed.size(), 0, false};
        PutNumber(sink, (uint32_t)length);
        PutNumber(sink, (uint32_t)packedLength);
        PutBytes(sink, bytes.data(), packedLength);
        packed.resize(sink.used);
        std::vector<uint8_t> start(fresh.begin(), fresh.begin() + AtScene);
        start.insert(start.end(), packed.begin(), packed.end());
        start.insert(start.end(), StepCountBytes, 0);
        EXPECT_FALSE(Accepted(start)) << "a scene of " << length << " bytes";
    }
}

}  // namespace
