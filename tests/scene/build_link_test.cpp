// Build links: a scene's build comes back exactly (settings, colours,
// cells with every grain taken out, a new scene's grains), and any text
// the writer cannot have made is refused whole, with its reason, leaving
// the scene as it was.
#include <functional>
#include <set>
#include "tests/scene/scene_fixture.h"
#include "scene/build_link.h"
#include "scene/checksum.h"
#include "scene/new_scene.h"

namespace {

std::string LinkOf(const std::vector<uint8_t> &image, const char *address = nullptr)
{
    char *text = nullptr;
    size_t length = 0;
    FILE *out = open_memstream(&text, &length);
    EXPECT_TRUE(WriteBuildLink(image.data(), image.size(), address, out));
    fclose(out);
    std::string link(text, length);
    free(text);
    return link;
}

std::vector<uint8_t> CurrentImage()
{
    std::vector<uint8_t> image(SceneImageMaxSize);
    image.resize(StoreSceneImage(image.data()));
    return image;
}

// The image read from text ("" and the reason when refused).
std::vector<uint8_t> Read(const std::string &text, std::string *reason)
{
    std::vector<uint8_t> image(SceneImageMaxSize);
    char why[BuildLinkReasonSize] = "";
    image.resize(ReadBuildLink(text.data(), text.size(), image.data(), why, sizeof why));
    *reason = why;
    return image;
}

class BuildLinkTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        BuildNewScene();
    }

    static void Wall(int x, int y) { Field[CellOffset(x, y)] = (Cell)(Field[CellOffset(x, y)] | KindWall); }

    // Strokes of a hand, whose rows' ends wander (what the range coder
    // codes shorter than the runs), a wall on the grains' start and the
    // floor cut open.
    static void Draw()
    {
        for (int x = 10; x < 300; x++)
            for (int y = 200; y < 206; y++)
                Wall(x, (y + x / 7) % 380 + 10);
        for (int y = 5; y < 40; y++)
            Wall(100, y);
        for (int x = 120; x < 200; x++)
            Field[CellOffset(x, ReservoirFloorRow)] = KindEmpty;
        uint32_t seed = 5;
        for (int top = 80; top < 380; top += 20) {
            int left = 30, right = 200;
            for (int y = top; y < top + 12; y++) {
                seed = seed * 1103515245u + 12345u;
                left += (int)(seed >> 16) % 7 - 3;
                right += (int)(seed >> 20) % 7 - 3;
                for (int x = left; x < right; x++)
                    Wall(x, y);
            }
        }
    }
};

// The scene as the link must bring it back: its head, each cell as
// BuiltCell keeps it, a new scene's grains.
std::vector<uint8_t> Expected(const std::vector<uint8_t> &image)
{
    size_t head = SceneImageHeadLength(image.data(), image.size());
    std::vector<uint8_t> expected(image.begin(), image.begin() + head);
    for (int i = 0; i < FieldCells; i++)
        expected.push_back(BuiltCell(image[head + i]));
    std::vector<int32_t> grains(NewSceneGrainCount);
    EXPECT_EQ(LayOutGrainsInto(grains.data()), NewSceneGrainCount);
    for (int32_t g : grains)
        for (int b = 0; b < 4; b++)
            expected.push_back((uint8_t)(g >> (8 * b)));
    return expected;
}

// The bytes a link's code holds.
std::vector<uint8_t> Payload(const std::string &link);

TEST_F(BuildLinkTest, EveryScenesBuildComesBackWithANewScenesGrains)
{
    const struct {
        const char *what;
        std::function<void()> make;
    } cases[] = {
        {"a new scene", [] {}},
        {"strokes, a wall on the grains' start and the floor cut open", Draw},
        {"played: grains on cells of every sand kind, walls under grains",
         [] {
             for (int i = 0; i < 4000; i++) {
                 int at = CellOffset(1 + i % 334, 60 + i / 334 * 7 % 340);
                 Field[at] = (Cell)(KindSand1A + i % 4);
             }
             ParticleList.entries[3] = CellOffset(5, 300);
             Field[CellOffset(5, 300)] = KindWall;
         }},
        {"kinds 6 and 7 stay, as any byte a script can draw",
         [] {
             Field[CellOffset(7, 7)] = 6 | 8 * 3;
             Field[CellOffset(8, 7)] = 7 | 8 * 31;
         }},
        {"every setting at its far end, colours changed",
         [] {
             Settings.penSize = 2;
             Settings.eraserSize = 0;
             Settings.sandKind1 = 4;
             Settings.sandKind2 = 0;
             Settings.speed = 9;
             for (int i = 0; i < ColorSetSize; i++)
                 ColorSet[i] = MakeColor(i * 40, 255 - i, 7);
         }},
        {"a background picture: its colours, and shades kept under grains",
         [] {
             for (int i = 0; i < FieldCells; i++)
                 Field[i] = (Cell)((Field[i] & CellKindMask) | (i * 7 % 32) << CellShadeShift);
             for (int at = 1000; at < 124000; at += 41)
                 if (at % FieldWidth != 0 && at % FieldWidth != FieldWidth - 1)
                     Field[at] = (Cell)((Field[at] & CellShadeMask) | KindSand2B);
             for (int i = 0; i < PaletteSize; i++)
                 PaletteColors[i] = MakeColor(i, 255 - i, i / 2);
             BackgroundFlag = 1;
         }},
    };
    std::set<uint8_t> codings;  // of the cells: each must come back
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BuildNewScene();
        ResetSettings();
        c.make();
        std::vector<uint8_t> image = CurrentImage();
        ASSERT_FALSE(image.empty());
        std::string link = LinkOf(image, "https://example.org/vorl/");
        std::vector<uint8_t> fieldBefore(Field, Field + FieldCells);
        std::string reason;
        std::vector<uint8_t> read = Read(link, &reason);
        ASSERT_EQ(read, Expected(image)) << reason;
        // Reading changed no scene, and the fragment alone reads the same.
        EXPECT_TRUE(std::vector<uint8_t>(Field, Field + FieldCells) == fieldBefore);
        EXPECT_EQ(Read(link.substr(link.find('#')), &reason), read);
        // It loads as a scene file, and its own link is itself.
        ASSERT_EQ(LoadSceneImage(read.data(), read.size()), 1) << SceneFailureReason();
        EXPECT_EQ(CurrentImage(), read);
        EXPECT_EQ(LinkOf(read), link.substr(link.find('#')));
        std::vector<uint8_t> payload = Payload(link);
        size_t head = SceneImageHeadLength(image.data(), image.size());
        ASSERT_GT(payload.size(), BuildLinkMagicSize + 1 + head);
        codings.insert(payload[BuildLinkMagicSize + 1 + head]);
    }
    EXPECT_EQ(codings, (std::set<uint8_t>{0, 1}));
}

// The link's bytes for a crafted payload, and the payload of a real one.
std::string CodeLink(const std::vector<uint8_t> &bytes)
{
    char *text = nullptr;
    size_t length = 0;
    FILE *out = open_memstream(&text, &length);
    fputs(BUILD_LINK_MARK, out);
    EXPECT_TRUE(WriteLinkCode(bytes.data(), bytes.size(), out));
    fclose(out);
    std::string link(text, length);
    free(text);
    return link;
}

std::vector<uint8_t> Payload(const std::string &link)
{
    std::vector<uint8_t> bytes(BuildLinkBytesMax);
    char why[200];
    size_t at = link.find('#') + BuildLinkMarkSize;
    bytes.resize(ReadLinkCode(link.data() + at, link.size() - at, bytes.data(), bytes.size(), why, sizeof why));
    return bytes;
}

// A payload changed by change, with its checksum made right again (seal).
std::string Crafted(std::vector<uint8_t> bytes, const std::function<void(std::vector<uint8_t> &)> &change,
                    bool seal)
{
    change(bytes);
    if (seal && bytes.size() >= 4) {
        uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
        for (int b = 0; b < 4; b++)
            bytes[bytes.size() - 4 + b] = (uint8_t)(crc >> (8 * b));
    }
    return CodeLink(bytes);
}

// A count as the link writes it: 7-bit groups, the lowest first.
void PutNumber(std::vector<uint8_t> &b, uint32_t n)
{
    for (; n > 0x7F; n >>= 7)
        b.push_back((uint8_t)(n & 0x7F) | 0x80);
    b.push_back((uint8_t)n);
}

struct Run {
    uint32_t zeros, length;
    uint8_t value;
};

// The head of payload, then runs (each: zeros, then length cells of value),
// the last zeros to the end, the values: a payload as the writer makes it
// for those cells, or broken as the runs are.
std::vector<uint8_t> WithRuns(const std::vector<uint8_t> &payload, const std::vector<Run> &runs,
                              const std::vector<uint8_t> &tail = {})
{
    size_t head = BuildLinkMagicSize + 1 + SceneFixedSize + SceneColorSetBytes;
    std::vector<uint8_t> b(payload.begin(), payload.begin() + head);
    b.push_back(0);  // the cells coded as runs
    uint32_t cell = 0;
    for (const Run &r : runs) {
        PutNumber(b, r.zeros);
        PutNumber(b, r.length);
        cell += r.zeros + r.length;
    }
    PutNumber(b, cell < FieldCells ? FieldCells - cell : 0);
    for (const Run &r : runs)
        b.push_back(r.value);
    b.insert(b.end(), tail.begin(), tail.end());
    b.resize(b.size() + 4);
    return b;
}

TEST_F(BuildLinkTest, AnythingItCannotHaveWrittenIsRefusedWithItsReason)
{
    std::string good = LinkOf(CurrentImage());
    std::vector<uint8_t> payload = Payload(good);
    ASSERT_FALSE(payload.empty());
    enum { HeadAt = BuildLinkMagicSize + 1 };
    // Drawn walls: their cells range-coded.
    Draw();
    std::vector<uint8_t> drawn = Payload(LinkOf(CurrentImage()));
    ASSERT_EQ(drawn.at(HeadAt + 52), 1);
    BuildNewScene();
    std::string cut = good.substr(0, good.size() - 5);
    std::string changed = good;
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
    auto same = [](std::vector<uint8_t> &) {};
    // A wall at (50, 70): the runs of a scene the writer could have made.
    uint32_t at = (uint32_t)CellOffset(50, 70);
    std::string why;
    ASSERT_FALSE(Read(Crafted(WithRuns(payload, {{at, 1, KindWall}}), same, true), &why).empty()) << why;
    const struct {
        const char *what;
        std::string text;
        const char *reason;
    } cases[] = {
        {"no fragment", "https://example.org/vorl/", "no build link (no \"#b=\""},
        {"a replay link", "#r=" + good.substr(3), "fragment does not begin with \"#b=\""},
        {"junk after the mark", "#b=hello-not-a-build", "no build link: its code holds no build"},
        {"no code", "#b=", "no code"},
        {"a space inside", good.substr(0, 40) + " " + good.substr(40), "character 38 (byte 0x20) is not base64url"},
        {"junk with a stray character", "#b=not*a*link", "no build link: character 4 ('*') is not base64url"},
        {"cut", cut, "cut"},
        {"a changed character", changed, ""},
        {"too long", "#b=" + std::string(BuildLinkMaxSize, 'A'), "longer than any build link"},
        {"other magic", Crafted(payload, [](std::vector<uint8_t> &b) { b[0] = 'X'; }, true),
         "does not begin with \"VORLB\""},
        {"another version", Crafted(payload, [](std::vector<uint8_t> &b) { b[5] = 2; }, true), "version 2, not 1"},
        {"only a head", Crafted(payload, [](std::vector<uint8_t> &b) { b.resize(HeadAt + 52 + 4); }, true),
         "fewer than the"},
        {"a changed byte under its checksum",
         Crafted(payload, [](std::vector<uint8_t> &b) { b[HeadAt + 53] ^= 1; }, false), "checksum"},
        {"a picture's marker without its colours",
         Crafted(payload, [](std::vector<uint8_t> &b) { b[HeadAt + 12] = 'B'; }, true), "fewer than the"},
        {"runs short of the last cell", Crafted(WithRuns(payload, {{at, 1, 1}}), [](std::vector<uint8_t> &b) {
             b[b.size() - 7] ^= 1; }, true), "runs of cells are broken"},
        {"a run past the last cell", Crafted(WithRuns(payload, {{at, FieldCells, 1}}), same, true),
         "runs of cells are broken"},
        {"a run of no cells", Crafted(WithRuns(payload, {{at, 0, 1}}), same, true), "runs of cells are broken"},
        {"a run of empty cells", Crafted(WithRuns(payload, {{at, 2, 0}}), same, true), "runs of cells are broken"},
        {"two runs of one value that touch", Crafted(WithRuns(payload, {{at, 2, 1}, {0, 2, 1}}), same, true),
         "runs of cells are broken"},
        {"a value too many", Crafted(WithRuns(payload, {{at, 2, 1}}, {1}), same, true), "runs of cells are broken"},
        {"a count written longer than need be",
         Crafted(WithRuns(payload, {{at, 2, 1}}), [](std::vector<uint8_t> &b) {
             b[HeadAt + 52 + 1 + 3] |= 0x80;
             b.insert(b.begin() + HeadAt + 52 + 1 + 4, 0x00); }, true), "runs of cells are broken"},
        {"cells coded in a way it does not know",
         Crafted(payload, [](std::vector<uint8_t> &b) { b[HeadAt + 52] = 2; }, true), "coded in way 2"},
        {"range-coded cells with a byte changed",
         Crafted(drawn, [](std::vector<uint8_t> &b) { b[b.size() - 9] ^= 0x10; }, true), "coded cells are broken"},
        {"range-coded cells cut by a byte",
         Crafted(drawn, [](std::vector<uint8_t> &b) { b.erase(b.end() - 5); }, true), "coded cells are broken"},
        {"range-coded cells with a byte more",
         Crafted(drawn, [](std::vector<uint8_t> &b) { b.insert(b.end() - 4, 0); }, true), "coded cells are broken"},
        {"sand in a cell", Crafted(WithRuns(payload, {{at, 1, KindSand1B}}), same, true), "cell (50, 70) holds sand"},
        {"a hole in the border", Crafted(WithRuns(payload, {{(uint32_t)CellOffset(0, 200), 1, KindWall}}), same, true),
         "the scene in it: border frame is not wall"},
        {"a speed out of range", Crafted(payload, [](std::vector<uint8_t> &b) { b[HeadAt + 26] = 10; }, true),
         "the scene in it: speed 10"},
        {"another grain count", Crafted(payload, [](std::vector<uint8_t> &b) { b[HeadAt + 20] ^= 1; }, true),
         "the scene in it: grain count"},
        {"a bomb: a megabyte of zeros", CodeLink(std::vector<uint8_t>(1 << 20, 0)), "unpacks to more than"},
    };
    std::vector<uint8_t> fieldBefore(Field, Field + FieldCells);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        EXPECT_TRUE(Read(c.text, &reason).empty());
        EXPECT_NE(reason, "");
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    EXPECT_TRUE(std::vector<uint8_t>(Field, Field + FieldCells) == fieldBefore);
}

// A link whose code is not a link at all is told as such, whatever its
// length or last character; a real link cut or changed is not, as long
// as its start holds the magic.
TEST_F(BuildLinkTest, JunkIsToldFromACutLink)
{
    std::string good = LinkOf(CurrentImage());
    for (const char *junk : {"#b=hello-not-a-build", "#b=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                             "#b=________________________________________________________________________"}) {
        SCOPED_TRACE(junk);
        std::string reason;
        Read(junk, &reason);
        EXPECT_NE(reason.find("no build link"), std::string::npos) << reason;
    }
    ASSERT_GT(good.size(), 80u);
    for (size_t keep : {good.size() / 2, good.size() * 3 / 4, good.size() - 1}) {
        SCOPED_TRACE(keep);
        std::string reason;
        EXPECT_TRUE(Read(good.substr(0, keep), &reason).empty());
        EXPECT_EQ(reason.find("no build link"), std::string::npos) << reason;
    }
}

}  // namespace
