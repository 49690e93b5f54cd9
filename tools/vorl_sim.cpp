// vorl-sim: runs, inspects and benchmarks scenes without a window. It runs
// the program's own code, linked with the headless backend: the same start
// state, the same new scene or scene file, the same frames.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include "app/commands/menu_ids.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_player.h"
#include "app/start/app_main.h"
#include "scene/settings.h"
#include "paint/draw.h"
#include <sys/stat.h>
#include "paint/field_gif.h"
#include "paint/field_png.h"
#include "paint/picture_file.h"
#include "display/headless/headless.h"
#include "paint/palette.h"
#include "res/resources.h"
#include "scene/colors.h"
#include "scene/file_replace.h"
#include "scene/new_scene.h"
#include "scene/scene_file.h"
#include "sim/field.h"
#include "app/cycle/frames.h"
#include "app/cycle/gate.h"
#include "sim/grains.h"
#include "sim/motion_rules.h"
#include "sim/random.h"

enum {
    ExitFailed = 1,
    ExitUsage = 2,
    MaxSandKindOption = SandKindCount - 1,
    MaxSpeedOption = SpeedItemCount - 1,  // the menu's speeds; 5-9 come only from files
    ProgressAfterNs = 1000000000,
    ProgressEveryNs = 100000000,
    NsPerSecond = 1000000000
};

// The usage names --png and --gif only where this build writes pictures.
static const char UsageStart[] =
    "usage: vorl-sim [--scene FILE] [--frames N] [--no-gate] [--seed N]\n"
    "                [--sand1 K] [--sand2 K] [--speed V] [--save FILE]";
static const char UsagePictures[] = " [--png FILE]\n                [--gif FILE [--gif-every K]] [--scale N]";
static const char UsageEnd[] = " [--bench] [--help] [--version]\n";
static const char UsageReplay[] = "       vorl-sim --replay FILE [--save FILE]";
static const char UsageReplayPictures[] = " [--png FILE] [--gif FILE [--gif-every K]]\n                [--scale N]";
static const char UsageReplayEnd[] = "\n                [--bench]\n";

static void PrintUsage(FILE *to)
{
    bool pictures = FieldPicturesAvailable();
    fprintf(to, "%s%s%s%s%s%s", UsageStart, pictures ? UsagePictures : "", UsageEnd, UsageReplay,
            pictures ? UsageReplayPictures : "", UsageReplayEnd);
}

// The command line, decoded once by ParseOptions; lives for the run.
struct OptionsRecord {
    const char *scene;
    const char *save;
    const char *png;
    const char *gif;
    int64_t gifEvery;  // a picture at frames 0, K, 2K, ...
    int scale;         // pixels per cell of --png and --gif; 0: not given
    int64_t frames;
    bool noGate;
    bool seedGiven;
    uint32_t seed;
    int sand1, sand2, speed;  // -1: keep what the scene has
    bool bench;
    const char *replay;
    bool framesGiven;
};
static OptionsRecord Options = {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, false, false, 0, -1, -1, -1, false,
                                nullptr, false};

[[noreturn]] static void UsageError(const char *what, const char *value)
{
    fprintf(stderr, "vorl-sim: %s%s%s\n", what, value ? ": " : "", value ? value : "");
    PrintUsage(stderr);
    exit(ExitUsage);
}

// A whole decimal number within low..high, or a usage error. 64 bits
// wherever it runs: a 32-bit long would refuse every seed above INT_MAX.
static int64_t NumberOption(const char *name, const char *text, int64_t low, int64_t high)
{
    if (!text)
        UsageError("missing value of", name);
    char *end = nullptr;
    errno = 0;
    long long value = strtoll(text, &end, 10);
    if (end == text || *end != 0 || errno != 0 || value < low || value > high) {
        char what[64];
        snprintf(what, sizeof what, "%s wants %lld-%lld, not", name, (long long)low, (long long)high);
        UsageError(what, text);
    }
    return value;
}

static const char *TextOption(const char *name, const char *text)
{
    if (!text || !text[0])
        UsageError("missing value of", name);
    return text;
}

static void ParseOptions(int argc, char **argv)
{
    // Nothing asked: a bare run would build a scene and throw it away.
    if (argc < 2) {
        PrintUsage(stderr);
        exit(ExitUsage);
    }
    for (int i = 1; i < argc; i++) {
        const char *option = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!strcmp(option, "--no-gate")) {
            Options.noGate = true;
            continue;
        }
        if (!strcmp(option, "--bench")) {
            Options.bench = true;
            continue;
        }
        if (!strcmp(option, "--help")) {
            PrintUsage(stdout);
            exit(0);
        }
        if (!strcmp(option, "--version")) {
            printf("vorl-sim %s\n", PROGRAM_VERSION);
            exit(0);
        }
        if (!strcmp(option, "--scene"))
            Options.scene = TextOption(option, value);
        else if (!strcmp(option, "--save"))
            Options.save = TextOption(option, value);
        else if (!strcmp(option, "--png")) {
            Options.png = TextOption(option, value);
            if (!FieldPicturesAvailable())
                UsageError("--png is not available: this build has no PNG writer", nullptr);
        } else if (!strcmp(option, "--gif")) {
            Options.gif = TextOption(option, value);
            if (!FieldPicturesAvailable())
                UsageError("--gif is not available: this build has no GIF writer", nullptr);
        } else if (!strcmp(option, "--gif-every"))
            Options.gifEvery = NumberOption(option, value, 1, INT_MAX);
        else if (!strcmp(option, "--scale"))
            Options.scale = (int)NumberOption(option, value, 1, PictureScaleMax);
        else if (!strcmp(option, "--frames")) {
            Options.frames = NumberOption(option, value, 0, INT_MAX);
            Options.framesGiven = true;
        } else if (!strcmp(option, "--replay"))
            Options.replay = TextOption(option, value);
        else if (!strcmp(option, "--seed")) {
            Options.seed = (uint32_t)NumberOption(option, value, 0, UINT32_MAX);
            Options.seedGiven = true;
        } else if (!strcmp(option, "--sand1"))
            Options.sand1 = (int)NumberOption(option, value, 0, MaxSandKindOption);
        else if (!strcmp(option, "--sand2"))
            Options.sand2 = (int)NumberOption(option, value, 0, MaxSandKindOption);
        else if (!strcmp(option, "--speed"))
            Options.speed = (int)NumberOption(option, value, 0, MaxSpeedOption);
        else
            UsageError("unknown option", option);
        i++;  // the value
    }
    if (Options.gifEvery && !Options.gif)
        UsageError("--gif-every without --gif", nullptr);
    if (!Options.gifEvery)
        Options.gifEvery = 1;
    if (Options.scale && !Options.png && !Options.gif)
        UsageError("--scale without --png or --gif", nullptr);
    if (!Options.scale)
        Options.scale = 1;
    // A replay holds its own scene, seed, settings and frames.
    if (Options.replay && (Options.scene || Options.framesGiven || Options.noGate || Options.seedGiven
                           || Options.sand1 >= 0 || Options.sand2 >= 0 || Options.speed >= 0))
        UsageError("--replay takes only --save, --png, --gif, --gif-every, --scale and --bench", nullptr);
}

[[noreturn]] static void Fail(const char *file, const char *what, const char *reason)
{
    fprintf(stderr, "vorl-sim: %s: %s%s%s\n", file, what, reason[0] ? ": " : "", reason);
    exit(ExitFailed);
}

// A name longer than the system's paths is refused, not cut.
static void UseSceneFile(const char *name)
{
    if (!SetSceneFileName(name))
        Fail(name, "name too long", "");
}

static long long NowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * NsPerSecond + now.tv_nsec;
}

// The program's start-up, without the window.
static void StartUpWithoutWindow()
{
    HeadlessReset();
    Headless.realClock = 1;
    SetDrawOnWindow(0);
    BuildMotionRules();
    ResetSettings();
    ResetMotionGenerator();
    SeedRandom(Options.seedGiven ? (unsigned)Options.seed : (unsigned)time(nullptr));
    ResetGateSchedule();
    UseColorSet();
    if (Options.scene) {
        UseSceneFile(Options.scene);
        if (!LoadScene())
            Fail(Options.scene, "cannot load", SceneFailureReason());
    } else {
        BuildNewScene();
    }
    if (Options.sand1 >= 0)
        Settings.sandKind1 = (int16_t)Options.sand1;
    if (Options.sand2 >= 0)
        Settings.sandKind2 = (int16_t)Options.sand2;
    if (Options.speed >= 0)
        Settings.speed = (int16_t)Options.speed;
}

// Why a picture file could not be written, from errno.
static const char *WriteError()
{
    return errno == EINVAL ? "not a regular file" : strerror(errno);
}

// The picture of --png, made whole in memory first and then put in place
// as a scene file is, so that a full disk leaves an existing picture as it
// was. A PNG of the field is at most about 410 KB at scale 1 and 64 times
// that at scale 8; pages of the buffer that a picture does not reach are
// never touched.
enum { PngImageMaxSize = 28 * 1024 * 1024, ReasonSize = 256 };
static uint8_t PngImage[PngImageMaxSize];

static void WritePngPicture(const char *name)
{
    char reason[ReasonSize] = "";
    FILE *memory = fmemopen(PngImage, sizeof PngImage, "wb");
    if (!memory)
        Fail(name, "cannot write the picture", strerror(errno));
    bool written = WriteFieldPng(memory, Options.scale) && fflush(memory) == 0;
    long length = ftell(memory);
    fclose(memory);
    if (!written || length <= 0 || (size_t)length >= sizeof PngImage)
        Fail(name, "cannot write the picture", "the picture does not fit in memory");
    if (!ReplaceFile(name, PngImage, (size_t)length, reason, sizeof reason))
        Fail(name, "cannot write the picture", reason);
}

// The animation of --gif; open from before the first frame to the end.
static FILE *GifFile;
static bool GifCreated;  // the file is ours to remove when it fails

// A failed animation leaves no file behind.
[[noreturn]] static void FailGif()
{
    int savedErrno = errno;
    if (GifFile) {
        if (FieldGif.open)
            EndFieldGif();
        fclose(GifFile);
    }
    // Only a regular file is ever opened, so removing it never takes a
    // device or a folder.
    if (GifCreated)
        remove(Options.gif);
    errno = savedErrno;
    Fail(Options.gif, "cannot write the animation", savedErrno ? WriteError() : "");
}

// One picture of the field as shown, lasting K frames at the speed's delay.
static void AddGifPicture()
{
    int delayCs = GifDelayOfMs((long long)Options.gifEvery * FrameDelay(Settings.speed));
    if (!AddFieldGifPicture(Field, Palette.backBufferColors, delayCs))
        FailGif();
}

static void StartGif()
{
    errno = 0;
    GifFile = OpenPictureFile(Options.gif);
    GifCreated = GifFile != nullptr;
    if (!GifFile || !BeginFieldGif(GifFile, Options.scale))
        FailGif();
    AddGifPicture();
}

static void FinishGif()
{
    errno = 0;
    if (!ClosePictureFile(GifFile, EndFieldGif())) {
        GifFile = nullptr;
        FailGif();
    }
}

// Returns the nanoseconds the frames took.
static long long RunFramesTimed()
{
    bool progress = isatty(STDERR_FILENO);
    bool shown = false;
    long long start = NowNs();
    long long nextProgress = start + ProgressAfterNs;
    for (int64_t frame = 0; frame < Options.frames; frame++) {
        RunSimulationFrame(!Options.noGate);
        if (Options.gif && (frame + 1) % Options.gifEvery == 0)
            AddGifPicture();
        if (progress) {
            long long now = NowNs();
            if (now >= nextProgress) {
                fprintf(stderr, "\rvorl-sim: frame %lld of %lld", (long long)frame + 1, (long long)Options.frames);
                shown = true;
                nextProgress = now + ProgressEveryNs;
            }
        }
    }
    long long elapsed = NowNs() - start;
    if (shown)
        fprintf(stderr, "\rvorl-sim: frame %lld of %lld\n", (long long)Options.frames, (long long)Options.frames);
    return elapsed;
}

// The program's start-up with its handlers, for the replay's inputs; the
// replay then puts back its own start. A replay that does not check ends
// the tool before anything is written.
static void StartReplay()
{
    if (!LoadReplayFile(Options.replay))
        Fail(Options.replay, "cannot play", ReplayFailureReason());
    StartUpWithoutWindow();
    RegisterHandlers();
    BeginReplay();
}

static void AddReplayGifPicture(int64_t frames)
{
    if (Options.gif && frames % Options.gifEvery == 0)
        AddGifPicture();
}

// Plays the replay to its end, a picture of the animation every K frames;
// returns the nanoseconds it took and sets Options.frames to the frames run.
static long long PlayReplayTimed()
{
    long long start = NowNs();
    Options.frames = PlayReplayToEnd(AddReplayGifPicture);
    return NowNs() - start;
}

static void PrintBench(long long elapsedNs)
{
    double seconds = (double)elapsedNs / NsPerSecond;
    double steps = (double)Options.frames * ParticleList.count;
    printf("frames: %lld in %.3f s\n", (long long)Options.frames, seconds);
    printf("frames per second: %.1f\n", seconds > 0 ? Options.frames / seconds : 0.0);
    printf("grains: %d\n", ParticleList.count);
    printf("ns per grain per step: %.2f\n", steps > 0 ? (double)elapsedNs / steps : 0.0);
}

int main(int argc, char **argv)
{
    ParseOptions(argc, argv);
    if (Options.save && strlen(Options.save) >= sizeof SceneFileName)
        Fail(Options.save, "name too long", "");
    if (Options.replay)
        StartReplay();
    else
        StartUpWithoutWindow();
    if (Options.gif)
        StartGif();
    long long elapsed = Options.replay ? PlayReplayTimed() : RunFramesTimed();
    if (Options.gif)
        FinishGif();
    if (Options.bench)
        PrintBench(elapsed);
    if (Options.save) {
        UseSceneFile(Options.save);
        if (!SaveScene())
            Fail(Options.save, "cannot save", SceneFailureReason());
    }
    if (Options.png)
        WritePngPicture(Options.png);
    return 0;
}
