// Golden runs: a fresh scene stepped a few hundred frames for every sand
// kind in each grain group, and one long run with the gate, compared cell
// by cell and grain by grain with records of a known-good program. A single
// wrong letter in a motion table, the groups' tables swapped or a changed
// gate constant shows as a difference here, where invariant checks pass.
//
// To re-record after an intended change to the rules (never as a fix for
// a failing case), run the cases with VORL_GOLDEN_RECORD naming a folder:
//
//   VORL_GOLDEN_RECORD=tests/fixtures/golden build/tests/vorl_tests --gtest_filter='*Golden.*'
//
// Each case then writes its record there instead of comparing, and skips.
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "paint/palette.h"
#include "sim/field.h"
#include "app/cycle/gate.h"
#include "tests/paint/drawing_fixture.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "sim/random.h"
#include "tests/sim/sim_fixture.h"

namespace {

// A record is one zlib stream: the field XOR the case's starting field,
// then each grain's move from its starting cell as four byte planes (rows
// low, rows high, columns low, columns high, each a 16-bit two's
// complement). Most bytes are then 0 or small, which zlib packs well.
enum {
    RecordGrainBytes = 4,
    RecordSize = FieldCells + RecordGrainBytes * NewSceneGrainCount
};

struct GoldenCase {
    const char *name;  // the record's file name, without ".z"
    int kind1, kind2;  // sand kinds of group 1 (odd grains), group 2 (even)
    int frames;
    unsigned gateSeed;  // 0: no gate, the test's own openings and walls
};

enum { PairFrames = 150, GateFrames = 1500 };

// With this seed the first three openings are small ones (the first in
// frame 11) and the fourth, in frame 1276, is a large one: pairs of cells
// every 16 columns.
enum : unsigned { GateSeed = 47269 };

// Every kind runs in group 1 beside the next kind in group 2, and in group
// 2 beside the next kind in group 1, so that tables swapped between the
// groups change every case.
const GoldenCase Cases[] = {
    { "normal_heavy", SandNormal, SandHeavy, PairFrames, 0 },
    { "heavy_dusty", SandHeavy, SandDusty, PairFrames, 0 },
    { "dusty_boiling", SandDusty, SandBoiling, PairFrames, 0 },
    { "boiling_magical", SandBoiling, SandMagical, PairFrames, 0 },
    { "magical_normal", SandMagical, SandNormal, PairFrames, 0 },
    { "heavy_normal", SandHeavy, SandNormal, PairFrames, 0 },
    { "dusty_heavy", SandDusty, SandHeavy, PairFrames, 0 },
    { "boiling_dusty", SandBoiling, SandDusty, PairFrames, 0 },
    { "magical_boiling", SandMagical, SandBoiling, PairFrames, 0 },
    { "normal_magical", SandNormal, SandMagical, PairFrames, 0 },
    { "gate_boiling_normal", SandBoiling, SandNormal, GateFrames, GateSeed },
};

// Names the case in a failure's parameter line.
void PrintTo(const GoldenCase &c, std::ostream *out) { *out << c.name; }

void PutWall(int x, int y) { Field[CellOffset(x, y)] = KindWall; }

// Without the gate the reservoir stays closed, so the test cuts openings
// of several widths into its floor and builds what the grains pile on: a
// shallow and a steep slope, a shelf with a one-cell gap, a cup, cells of
// kinds 6 and 7, shaded empty cells and walls over some grains of the
// reservoir. Within 150 frames every letter of both groups' tables is used
// in every case. Grains reach the bottom row and wrap only in the gated run.
void AddOpeningsAndObstacles()
{
    const struct { int left, end; } cuts[] = { { 40, 52 }, { 120, 121 }, { 180, 183 }, { 215, 217 }, { 270, 280 } };
    for (const auto &cut : cuts)
        for (int x = cut.left; x < cut.end; x++)
            Field[CellOffset(x, ReservoirFloorRow)] = KindEmpty;
    for (int x = 20; x < 110; x++)
        PutWall(x, 100 + x / 3);
    for (int y = 90; y < 150; y++)
        PutWall(60 + (y - 90) / 4, y);
    for (int x = 150; x < 235; x++)
        if (x != 190)
            PutWall(x, 160);
    for (int i = 0; i < 30; i++) {
        PutWall(255 + i, 130 + i);
        PutWall(305 - i, 130 + i);
    }
    for (int x = 110; x < 130; x++) {
        Field[CellOffset(x, 250)] = 6;
        Field[CellOffset(x + 70, 260)] = 7 | 9 << CellShadeShift;
    }
    for (int y = 70; y < GrainBottomRow; y += 3)
        for (int x = 1 + y % 5; x <= GrainRightColumn; x += 7)
            Field[CellOffset(x, y)] |= (Cell)((x + y) % 32 << CellShadeShift);
    for (int i = 0; i < 100; i++)
        Field[ParticleList.entries[i * 163]] = KindWall;
}

// The gate cuts and walls up the floor by drawing in palette entries 0
// and 1, which must then write the cell bytes 0 and 1.
void InstallEmptyAndWallColours()
{
    BeginPalette();
    AddPaletteColor(MakeColor(255, 255, 255));
    AddPaletteColor(MakeColor(0, 0, 0));
    FinishPalette();
}

// A fresh scene (no script, no picture) and the case's additions.
void BuildCaseStart(const GoldenCase &c)
{
    BuildMotionRules();
    ResetMotionGenerator();
    WriteBareScene();
    LayOutGrains();
    if (c.gateSeed != 0) {
        ForgetEarlierDrawing();
        InstallEmptyAndWallColours();
        SeedRandom(c.gateSeed);
        ResetGateSchedule();
    } else {
        AddOpeningsAndObstacles();
    }
}

// Runs the case's frames; returns whether a large opening came.
bool RunCase(const GoldenCase &c)
{
    bool largeOpening = false;
    for (int frame = 0; frame < c.frames; frame++) {
        StepGrains(Field, ParticleList.entries, ParticleList.count, MotionRules[c.kind1],
                   MotionRules[c.kind2]);
        if (c.gateSeed != 0) {
            int before = GateSchedule.openingCounter;
            RunGateSchedule();
            largeOpening |= GateSchedule.openingCounter > before;  // refilled after a large one
        }
    }
    return largeOpening;
}

std::vector<uint8_t> EncodeRecord(const std::vector<Cell> &startField, const std::vector<int32_t> &startGrains)
{
    std::vector<uint8_t> record(RecordSize);
    for (int i = 0; i < FieldCells; i++)
        record[i] = Field[i] ^ startField[i];
    uint8_t *planes = record.data() + FieldCells;
    for (int i = 0; i < NewSceneGrainCount; i++) {
        int32_t v = ParticleList.entries[i], s = startGrains[i];
        uint16_t rows = (uint16_t)(v / FieldWidth - s / FieldWidth);
        uint16_t columns = (uint16_t)(v % FieldWidth - s % FieldWidth);
        planes[i] = (uint8_t)rows;
        planes[NewSceneGrainCount + i] = (uint8_t)(rows >> 8);
        planes[2 * NewSceneGrainCount + i] = (uint8_t)columns;
        planes[3 * NewSceneGrainCount + i] = (uint8_t)(columns >> 8);
    }
    return record;
}

// The expected end: the field and the grains' cell offsets.
struct ExpectedEnd {
    std::vector<Cell> field;
    std::vector<int32_t> grains;
};

ExpectedEnd DecodeRecord(const std::vector<uint8_t> &record, const std::vector<Cell> &startField,
                         const std::vector<int32_t> &startGrains)
{
    ExpectedEnd end;
    end.field.resize(FieldCells);
    for (int i = 0; i < FieldCells; i++)
        end.field[i] = record[i] ^ startField[i];
    const uint8_t *planes = record.data() + FieldCells;
    for (int i = 0; i < NewSceneGrainCount; i++) {
        int16_t rows = (int16_t)(planes[i] | planes[NewSceneGrainCount + i] << 8);
        int16_t columns = (int16_t)(planes[2 * NewSceneGrainCount + i] | planes[3 * NewSceneGrainCount + i] << 8);
        end.grains.push_back(startGrains[i] + rows * FieldWidth + columns);
    }
    return end;
}

std::string RecordPath(const char *folder, const GoldenCase &c)
{
    return std::string(folder) + "/" + c.name + ".z";
}

bool WriteRecord(const std::string &path, const std::vector<uint8_t> &record)
{
    uLongf packedSize = compressBound(record.size());
    std::vector<Bytef> packed(packedSize);
    if (compress2(packed.data(), &packedSize, record.data(), record.size(), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool written = fwrite(packed.data(), 1, packedSize, f) == packedSize;
    return fclose(f) == 0 && written;
}

// An empty vector when the file is missing or is not a whole record.
std::vector<uint8_t> ReadRecord(const std::string &path)
{
    std::vector<uint8_t> packed;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return packed;
    uint8_t buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        packed.insert(packed.end(), buffer, buffer + n);
    fclose(f);
    std::vector<uint8_t> record(RecordSize);
    uLongf size = RecordSize;
    if (uncompress(record.data(), &size, packed.data(), packed.size()) != Z_OK || size != RecordSize)
        record.clear();
    return record;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, MatchesTheRecord)
{
    const GoldenCase &c = GetParam();
    BuildCaseStart(c);
    ASSERT_EQ(ParticleList.count, NewSceneGrainCount);
    std::vector<Cell> startField(Field, Field + FieldCells);
    std::vector<int32_t> startGrains(ParticleList.entries, ParticleList.entries + NewSceneGrainCount);
    bool largeOpening = RunCase(c);
    if (c.gateSeed != 0) {
        ASSERT_TRUE(largeOpening) << c.name << ": the seed no longer brings a large opening";
    }

    const char *recordFolder = getenv("VORL_GOLDEN_RECORD");
    if (recordFolder && *recordFolder) {
        std::string path = RecordPath(recordFolder, c);
        ASSERT_TRUE(WriteRecord(path, EncodeRecord(startField, startGrains))) << path;
        GTEST_SKIP() << "recorded " << path;
    }

    std::vector<uint8_t> record = ReadRecord(RecordPath(VORL_TEST_FIXTURES "/golden", c));
    ASSERT_EQ(record.size(), (size_t)RecordSize) << c.name << ": no readable record";
    ExpectedEnd expected = DecodeRecord(record, startField, startGrains);
    for (int i = 0; i < FieldCells; i++) {
        if (Field[i] != expected.field[i])
            FAIL() << c.name << ": first differing cell (" << i % FieldWidth << ", " << i / FieldWidth
                   << "): expected byte " << (int)expected.field[i] << ", actual " << (int)Field[i];
    }
    for (int i = 0; i < NewSceneGrainCount; i++) {
        if (ParticleList.entries[i] != expected.grains[i])
            FAIL() << c.name << ": first differing grain " << i << ": expected offset " << expected.grains[i]
                   << ", actual " << ParticleList.entries[i];
    }
}

INSTANTIATE_TEST_SUITE_P(EverySandKind, Golden, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<GoldenCase> &info) { return std::string(info.param.name); });

}  // namespace
