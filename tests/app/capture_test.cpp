// Screenshots and recordings as the player makes them: the commands sent
// as WM_SYSCOMMAND, the files decoded again, the notes in the title.
#include "capture_fixture.h"
#include <dirent.h>
#include <fstream>
#include <png.h>
#include <regex>
#include <sys/stat.h>
#include "app/capture/capture_file.h"
#include "paint/field_gif.h"
#include "tests/paint/gif_decode.h"

namespace {

class CaptureFileTest : public CaptureTest {
protected:
    // The one file in the folder whose name matches pattern; "" if none.
    static std::string OnlyFile(const char *pattern)
    {
        std::regex match(pattern);
        std::string found;
        int count = 0;
        DIR *dir = opendir(".");
        while (struct dirent *entry = readdir(dir)) {
            if (std::regex_match(entry->d_name, match)) {
                found = entry->d_name;
                count++;
            }
        }
        closedir(dir);
        EXPECT_LE(count, 1) << pattern;
        return found;
    }

    // What the window shows now: the colour of each cell byte.
    static std::vector<uint32_t> ShownField()
    {
        std::vector<uint32_t> shown(FieldCells);
        for (int i = 0; i < FieldCells; i++)
            shown[i] = Palette.backBufferColors[Field[i]] & ColorRgbBits;
        return shown;
    }

    static std::vector<uint32_t> LastBlit()
    {
        std::vector<uint32_t> screen(FieldCells);
        for (int y = 0; y < FieldHeight; y++)
            for (int x = 0; x < FieldWidth; x++)
                screen[CellOffset(x, y)] = Headless.screen[y][x] & ColorRgbBits;
        return screen;
    }

    // A scene in 256 colours of a background picture, every byte in use.
    static void ColourfulScene()
    {
        for (int i = 0; i < PaletteSize; i++)
            PaletteColors[i] = MakeColor(i, (i * 7) & 255, 255 - i);
        BackgroundFlag = 1;
        UsePaletteColors();
        for (int i = 0; i < FieldCells; i++)
            Field[i] = (Cell)(i * 31 % 256);
    }

    // The pump's clock, which the title notes read.
    static void ClockAt(uint32_t ms)
    {
        Headless.ticks = ms;
        PumpEvents();
    }

    static std::string Title() { return Headless.title; }
};

std::vector<uint32_t> ReadPng(const std::string &name, int *width, int *height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> pixels;
    if (!png_image_begin_read_from_file(&image, name.c_str()))
        return pixels;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return pixels;
    *width = (int)image.width;
    *height = (int)image.height;
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        pixels.push_back(MakeColor(bytes[i], bytes[i + 1], bytes[i + 2]));
    return pixels;
}

const char PngName[] = R"(vorl-\d{8}-\d{6}\.png)";
const char GifName[] = R"(vorl-\d{8}-\d{6}\.gif)";

TEST_F(CaptureFileTest, ScreenshotHoldsTheFieldInTheColoursShownAndSaysSo)
{
    ColourfulScene();
    ClockAt(1000);
    // The window shows a note over the field; the screenshot never.
    ShowTitleNote("nothing more to undo");
    PresentSurface();
    ASSERT_TRUE(LastBlit() != ShownField());
    Command(CmdScreenshot);
    std::string name = OnlyFile(PngName);
    ASSERT_NE(name, "");
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = ReadPng(name, &width, &height);
    EXPECT_EQ(width, FieldWidth);
    EXPECT_EQ(height, FieldHeight);
    EXPECT_TRUE(pixels == ShownField());

    EXPECT_EQ(Title(), "Vorl - saved " + name);
    PresentSurface();
    EXPECT_STREQ(Headless.fieldNote, ("Saved " + name).c_str());
    uint32_t ms = NoteMsFor(("saved " + name).c_str());
    ClockAt(1000 + ms - 1);
    AfterFramePresented();
    EXPECT_EQ(Title(), "Vorl - saved " + name);
    ClockAt(1000 + ms);
    AfterFramePresented();
    EXPECT_EQ(Title(), "Vorl");
}

// At 3x each cell is a 3 x 3 square in both; the recording's size is the
// zoom it started at.
TEST_F(CaptureFileTest, ScreenshotsAndRecordingsAreAtTheWindowsZoom)
{
    ColourfulScene();
    SetWindowZoom(3);
    Command(CmdScreenshot);
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = ReadPng(OnlyFile(PngName), &width, &height);
    EXPECT_EQ(width, 3 * FieldWidth);
    EXPECT_EQ(height, 3 * FieldHeight);
    ASSERT_EQ(pixels.size(), (size_t)(width * height));
    EXPECT_EQ(pixels[(3 * 100 + 2) * width + 3 * 50 + 1], ShownField()[CellOffset(50, 100)]);

    Command(CmdRecordGif);
    SetWindowZoom(1);
    AfterFramePresented();
    Command(CmdRecordGif);
    DecodedGif gif = DecodeGif(OnlyFile(GifName).c_str());
    EXPECT_EQ(gif.width, 3 * FieldWidth);
    EXPECT_EQ(gif.pictures.size(), 2u);
    ResetZoom();
}

TEST_F(CaptureFileTest, ARecordingOfOnePictureSaysPictureInTheSingular)
{
    Command(CmdRecordGif);
    std::string name = OnlyFile(GifName);
    Command(CmdRecordGif);
    EXPECT_EQ(Title(), "Vorl - saved " + name + " (1 picture)");
}

TEST_F(CaptureFileTest, ANewNameIsFoundAndNothingIsOverwritten)
{
    struct tm local = {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 13;
    local.tm_hour = 14;
    local.tm_min = 25;
    local.tm_sec = 1;
    local.tm_isdst = -1;
    time_t when = mktime(&local);
    FILE *taken = fopen("vorl-20261213-142501.png", "w");
    ASSERT_NE(taken, nullptr);
    fputs("keep", taken);
    fclose(taken);
    // A link to a file that is not there: following it would create it.
    ASSERT_EQ(symlink("elsewhere.txt", "vorl-20261213-142501-2.png"), 0);

    const char *expected[] = {"vorl-20261213-142501-3.png", "vorl-20261213-142501-4.png"};
    for (const char *want : expected) {
        char name[CaptureNameSize];
        FILE *file = CreateCaptureFile(when, "png", name, sizeof name);
        ASSERT_NE(file, nullptr);
        EXPECT_STREQ(name, want);
        fclose(file);
    }
    char name[CaptureNameSize];
    FILE *file = CreateCaptureFile(when, "gif", name, sizeof name);
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(name, "vorl-20261213-142501.gif");
    fclose(file);

    std::ifstream kept("vorl-20261213-142501.png");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
    struct stat info;
    EXPECT_NE(lstat("elsewhere.txt", &info), 0) << "the link was followed";
}

// A folder that is gone takes no file: the title says why, and no
// recording runs.
TEST_F(CaptureFileTest, AFileThatCannotBeMadeIsReportedInTheTitle)
{
    struct Case {
        int command;
        const char *note;
    };
    const Case cases[] = {{CmdScreenshot, "Vorl - screenshot failed: "},
                          {CmdRecordGif, "Vorl - cannot record: "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.note);
        ASSERT_EQ(mkdir("gone", 0777), 0);
        ASSERT_EQ(chdir("gone"), 0);
        ASSERT_EQ(rmdir("../gone"), 0);
        testing::internal::CaptureStderr();
        Command(c.command);
        std::string complaint = testing::internal::GetCapturedStderr();
        ASSERT_EQ(chdir(folder.c_str()), 0);
        EXPECT_EQ(Title().rfind(c.note, 0), 0u) << Title();
        EXPECT_NE(complaint.find("No such file"), std::string::npos) << complaint;
        EXPECT_EQ(GifRecording.active, 0);
    }
}

// Sand pouring, a stroke and a change of speed while recording: one
// picture when it starts, one per present, each as the window showed it,
// delays by the speed.
TEST_F(CaptureFileTest, ARecordingHoldsEveryPresentedFrameAsShownWithoutTheNote)
{
    RunSimulation(30);
    Command(CmdSpeedBase + 2);  // "Normal": 36 ms
    Command(CmdRecordGif);
    ASSERT_EQ(GifRecording.active, 1);
    std::string name = OnlyFile(GifName);
    EXPECT_EQ(Title(), "Vorl - recording " + name);
    std::vector<std::vector<uint32_t>> shown{ShownField()};
    // "Normal" alternates 4 and 3 hundredths, 3.6 on average; "No wait"
    // has the shortest a picture can.
    const std::vector<int> delays{4, 3, 4, 3, 4, GifMinDelayCs, GifMinDelayCs};
    for (int frame = 0; frame < 6; frame++) {
        if (frame == 2)
            Stroke(WM_LBUTTONDOWN, 50, 200, 300);
        if (frame == 4)
            Command(CmdSpeedBase + 4);  // "No wait": the shortest delay
        RunSimulationFrame(true);
        PresentSurface();
        AfterFramePresented();
        // The window carries the recording's note; the recording never.
        EXPECT_TRUE(LastBlit() != ShownField());
        shown.push_back(ShownField());
    }
    Command(CmdRecordGif);
    EXPECT_EQ(GifRecording.active, 0);
    EXPECT_EQ(Title(), "Vorl - saved " + name + " (7 pictures)");

    DecodedGif gif = DecodeGif(name.c_str());
    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.pictures.size(), shown.size());
    for (size_t i = 0; i < shown.size(); i++) {
        SCOPED_TRACE(testing::Message() << "picture " << i);
        EXPECT_TRUE(gif.pictures[i] == shown[i]);
        EXPECT_EQ(gif.delays[i], delays[i]);
    }
}

// While the sand stands still, what "Undo", "Redo" and "Clear" show at
// once are presented pictures too, and the recording holds them.
TEST_F(CaptureFileTest, PicturesShownAtOnceWhileStoppedAreRecorded)
{
    Command(CmdSpeedBase + 0);  // "Stop"
    Stroke(WM_LBUTTONDOWN, 50, 200, 300);
    Command(CmdRecordGif);
    ASSERT_EQ(GifRecording.active, 1);
    std::string name = OnlyFile(GifName);
    std::vector<std::vector<uint32_t>> shown{ShownField()};
    for (int command : {CmdUndo, CmdRedo, CmdClear}) {
        Command(command);
        EXPECT_TRUE(LastBlit() != ShownField()) << "no note on the window";
        shown.push_back(ShownField());
    }
    Command(CmdRecordGif);
    DecodedGif gif = DecodeGif(name.c_str());
    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.pictures.size(), shown.size());
    for (size_t i = 0; i < shown.size(); i++)
        EXPECT_TRUE(gif.pictures[i] == shown[i]) << "picture " << i;
}

// A screenshot during a recording: its note for its time, then the
// recording's mark again.
TEST_F(CaptureFileTest, ANoteGivesWayToTheRecordingsMark)
{
    ClockAt(500);
    Command(CmdRecordGif);
    std::string recording = "Vorl - recording " + OnlyFile(GifName);
    Command(CmdScreenshot);
    EXPECT_EQ(Title(), "Vorl - saved " + OnlyFile(PngName));
    ClockAt(500);  // the paint that shows the note
    ClockAt(500 + NoteMsFor(("saved " + OnlyFile(PngName)).c_str()));
    AfterFramePresented();
    EXPECT_EQ(Title(), recording);
}

TEST_F(CaptureFileTest, ClosingTheWindowCompletesTheRecording)
{
    Command(CmdRecordGif);
    std::string name = OnlyFile(GifName);
    for (int frame = 0; frame < 2; frame++) {
        RunSimulationFrame(true);
        PresentSurface();
        AfterFramePresented();
    }
    SendWindowMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(GifRecording.active, 0);
    DecodedGif gif = DecodeGif(name.c_str());
    EXPECT_EQ(gif.error, "");
    EXPECT_EQ(gif.delays.size(), 3u);
}

TEST_F(CaptureFileTest, ARecordingEndsByItselfAtItsPictureLimit)
{
    Command(CmdRecordGif);
    std::string name = OnlyFile(GifName);
    for (int i = 1; i < RecordingMaxPictures; i++)
        AfterFramePresented();
    EXPECT_EQ(GifRecording.active, 0);
    EXPECT_EQ(Title(), "Vorl - limit reached, saved " + name + " (9000 pictures)");
    AfterFramePresented();
    DecodedGif gif = DecodeGif(name.c_str(), false);
    EXPECT_EQ(gif.error, "");
    EXPECT_EQ(gif.delays.size(), (size_t)RecordingMaxPictures);
}

// The other limit, 64 MiB written: the recording ends with the first
// picture that brings the file to it, not one before. Rather than write
// 64 MiB, the count of bytes written is set near the limit; the pictures
// of an unchanged scene all take the same bytes.
TEST_F(CaptureFileTest, ARecordingEndsByItselfAtItsByteLimit)
{
    Command(CmdRecordGif);
    std::string name = OnlyFile(GifName);
    AfterFramePresented();
    uint64_t before = FieldGif.bytes;
    AfterFramePresented();
    uint64_t picture = FieldGif.bytes - before;
    ASSERT_GT(picture, 0u);
    // It goes on while the largest picture the zoom can make still fits
    // after the next one, and ends once it might not.
    uint64_t largest = FieldGifPictureMaxBytes(FieldGif.scale);
    FieldGif.bytes = RecordingMaxBytes - largest - 2 * picture;
    AfterFramePresented();
    EXPECT_EQ(GifRecording.active, 1) << "ended while a picture still fitted";
    FieldGif.bytes = RecordingMaxBytes - largest;
    AfterFramePresented();
    EXPECT_EQ(GifRecording.active, 0);
    EXPECT_LE(FieldGif.bytes, (uint64_t)RecordingMaxBytes);
    EXPECT_EQ(Title(), "Vorl - limit reached, saved " + name + " (5 pictures)");
    DecodedGif gif = DecodeGif(name.c_str(), false);
    EXPECT_EQ(gif.error, "");
    EXPECT_EQ(gif.delays.size(), 5u);
}

}  // namespace
