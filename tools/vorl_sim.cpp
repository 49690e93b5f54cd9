// vorl-sim: runs, inspects and benchmarks scenes without a window. It runs
// the program's own code, linked with the headless backend: the same start
// state, the same new scene or scene file, the same frames.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <unistd.h>
#include "app/capture/gif_recording.h"
#include "app/commands/menu_ids.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_link.h"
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
#include "scene/build_link.h"
#include "scene/colors.h"
#include "scene/decimal.h"
#include "scene/file_replace.h"
#include "scene/new_scene.h"
#include "scene/regular_file.h"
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

// The usage: each form's words, wrapped to the terminal's usual 80
// columns; a word marked pictures shows only where this build writes them.
struct UsageWordRecord {
    const char *text;
    bool pictures;
};
static const UsageWordRecord UsageNewScene[] = {
    {"[--scene FILE|LINK]", false}, {"[--frames N]", false}, {"[--no-gate]", false},
    {"[--seed N]", false},     {"[--sand1 K]", false},   {"[--sand2 K]", false},
    {"[--speed V]", false},    {"[--save FILE]", false}, {"[--png FILE]", true},
    {"[--gif FILE [--gif-every K]]", true}, {"[--scale N]", true}, {"[--bench]", false},
    {"[--help]", false},       {"[--version]", false},
};
static const UsageWordRecord UsageReplay[] = {
    {"--replay FILE|LINK|-", false}, {"[--save FILE]", false}, {"[--png FILE]", true},
    {"[--gif FILE [--gif-every K]]", true}, {"[--scale N]", true}, {"[--bench]", false},
};
static const UsageWordRecord UsageLink[] = {
    {"--replay FILE|LINK|-", false}, {"--link", false}, {"[--page-url URL]", false},
};
static const UsageWordRecord UsageBuildLink[] = {
    {"--scene FILE|LINK", false}, {"--link", false}, {"[--page-url URL]", false},
};

// One line of --help per option, in the order of the usage; the parser
// below reads the same names.
struct OptionHelpRecord {
    const char *name;
    const char *valueName;  // null: the option takes no value
    const char *help;
    bool pictures;
};
static const OptionHelpRecord OptionHelp[] = {
    {"--scene", "FILE|LINK", "load this scene file or build link (default: a new scene)", false},
    {"--frames", "N", "run N frames, as fast as it can (default 0)", false},
    {"--no-gate", nullptr, "leave the reservoir's floor alone", false},
    {"--seed", "N", "the gate's random numbers (default: from the clock)", false},
    {"--sand1", "K", "the first half's sand kind, K = 0-4", false},
    {"--sand2", "K", "the second half's sand kind, K = 0-4", false},
    {"--speed", "V", "the speed setting, V = 0-4", false},
    {"--save", "FILE", "write the scene file at the end", false},
    {"--png", "FILE", "write the picture at the end, as the window shows it", true},
    {"--gif", "FILE", "record the run as an animated GIF", true},
    {"--gif-every", "K", "a GIF picture every K frames (default 1)", true},
    {"--scale", "N", "draw each cell of the pictures as N x N pixels, N = 1-8", true},
    {"--bench", nullptr, "print frames per second and ns per grain per step", false},
    {"--replay", "FILE|LINK|-", "play a replay file or link to its end (-: standard input)", false},
    {"--link", nullptr, "print the replay's link, or the scene's build link", false},
    {"--page-url", "URL", "the page address before the link's #r= or #b=", false},
    {"--help", nullptr, "print this help and exit", false},
    {"--version", nullptr, "print the version and exit", false},
};

enum { UsageColumns = 80, HelpNameWidth = 19 };

static void PrintUsageForm(FILE *to, const char *start, const UsageWordRecord *words, int count)
{
    bool pictures = FieldPicturesAvailable();
    int column = fprintf(to, "%s vorl-sim", start);
    int indent = column;  // a wrapped line's words stand under the first one
    for (int i = 0; i < count; i++) {
        if (words[i].pictures && !pictures)
            continue;
        int length = (int)strlen(words[i].text);
        if (column + 1 + length >= UsageColumns)
            column = fprintf(to, "\n%*s", indent, "") - 1;
        column += fprintf(to, " %s", words[i].text);
    }
    fputc('\n', to);
}

static void PrintUsage(FILE *to)
{
    PrintUsageForm(to, "usage:", UsageNewScene, (int)(sizeof UsageNewScene / sizeof UsageNewScene[0]));
    PrintUsageForm(to, "      ", UsageReplay, (int)(sizeof UsageReplay / sizeof UsageReplay[0]));
    PrintUsageForm(to, "      ", UsageLink, (int)(sizeof UsageLink / sizeof UsageLink[0]));
    PrintUsageForm(to, "      ", UsageBuildLink, (int)(sizeof UsageBuildLink / sizeof UsageBuildLink[0]));
}

static void PrintHelp(FILE *to)
{
    PrintUsage(to);
    fprintf(to, "Runs Vorl's scenes and replays without a window.\n");
    bool pictures = FieldPicturesAvailable();
    for (const OptionHelpRecord &option : OptionHelp) {
        if (option.pictures && !pictures)
            continue;
        char head[32];
        snprintf(head, sizeof head, option.valueName ? "%s %s" : "%s", option.name, option.valueName);
        fprintf(to, "  %-*s %s\n", HelpNameWidth, head, option.help);
    }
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
    bool link;            // print the replay's (or the scene's build) link instead of playing it
    const char *pageUrl;  // the address before the link's fragment
};
static OptionsRecord Options = {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, false, false, 0, -1, -1, -1, false,
                                nullptr, false, false, nullptr};

[[noreturn]] static void UsageError(const char *what, const char *value)
{
    fprintf(stderr, "vorl-sim: %s%s%s\n", what, value ? ": " : "", value ? value : "");
    PrintUsage(stderr);
    exit(ExitUsage);
}

// A plain decimal number within low..high, or a usage error: digits only,
// so that a blank, a sign ("-0", "+5") or a leading zero is refused
// rather than read as something the user may not have meant.
static int64_t NumberOption(const char *name, const char *text, int64_t low, int64_t high)
{
    if (!text)
        UsageError("missing value of", name);
    uint64_t value = 0;
    if (!ReadPlainDecimal(text, strlen(text), (uint64_t)high, &value) || (int64_t)value < low) {
        char what[64];
        snprintf(what, sizeof what, "%s wants %lld-%lld, not", name, (long long)low, (long long)high);
        UsageError(what, text);
    }
    return (int64_t)value;
}

// The options seen so far; each may be given once. Lives for the parse.
enum { MaxOptionsSeen = 32 };
static const char *OptionsSeen[MaxOptionsSeen];
static int OptionsSeenCount;

// A second --frames (or any other) would leave one of the two ignored.
static void NoteOption(const char *option)
{
    for (int i = 0; i < OptionsSeenCount; i++) {
        if (!strcmp(OptionsSeen[i], option))
            UsageError("option given twice", option);
    }
    if (OptionsSeenCount < MaxOptionsSeen)
        OptionsSeen[OptionsSeenCount++] = option;
}

// Standard output carries the answer of --bench, --help and --version: an
// answer that could not be written whole (a full disk, a closed file) is
// a failure, not a silent success.
static void EndStandardOutput()
{
    errno = 0;
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "vorl-sim: standard output: %s\n", errno ? strerror(errno) : "write error");
        exit(ExitFailed);
    }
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
    // Acted on once the whole line is read, so that a repeated or unknown
    // option is refused even after them.
    bool help = false, version = false;
    for (int i = 1; i < argc; i++) {
        const char *option = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        NoteOption(option);
        if (!strcmp(option, "--no-gate")) {
            Options.noGate = true;
            continue;
        }
        if (!strcmp(option, "--bench")) {
            Options.bench = true;
            continue;
        }
        if (!strcmp(option, "--link")) {
            Options.link = true;
            continue;
        }
        if (!strcmp(option, "--help")) {
            help = true;
            continue;
        }
        if (!strcmp(option, "--version")) {
            version = true;
            continue;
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
        else if (!strcmp(option, "--page-url"))
            Options.pageUrl = TextOption(option, value);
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
    if (help)
        PrintHelp(stdout);
    else if (version)
        printf("vorl-sim %s\n", PROGRAM_VERSION);
    if (help || version) {
        EndStandardOutput();
        exit(0);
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
    // With --scene, the link is the scene's build link.
    bool linkAlone = !Options.save && !Options.png && !Options.gif && !Options.bench && !Options.framesGiven
                     && !Options.noGate && !Options.seedGiven && Options.sand1 < 0 && Options.sand2 < 0
                     && Options.speed < 0;
    if (Options.link && (!(Options.replay || Options.scene) || !linkAlone))
        UsageError("--link takes only --replay or --scene, and --page-url", nullptr);
    if (Options.pageUrl && !Options.link)
        UsageError("--page-url without --link", nullptr);
    char reason[ReplayLinkReasonSize];
    if (Options.pageUrl && !CheckPageAddress(Options.pageUrl, reason, sizeof reason)) {
        char what[ReplayLinkReasonSize + 32];
        snprintf(what, sizeof what, "--page-url: %s", reason);
        UsageError(what, Options.pageUrl);
    }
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

// --scene's file, or its build link when no file has that name: a file
// named like a link still loads as the file it is. A link's scene has no
// file of its own; --save names one.
static void LoadSceneOption()
{
    struct stat entry;
    size_t length = strlen(Options.scene);
    if (stat(Options.scene, &entry) == 0 || !HasBuildLinkMark(Options.scene, length)) {
        UseSceneFile(Options.scene);
        if (!LoadScene())
            Fail(Options.scene, "cannot load", SceneFailureReason());
        return;
    }
    static uint8_t image[SceneImageMaxSize];
    char reason[BuildLinkReasonSize];
    size_t made = ReadBuildLink(Options.scene, length, image, reason, sizeof reason);
    if (made == 0)
        Fail("the link", "cannot load", reason);
    SceneFileName[0] = 0;
    if (!LoadSceneImage(image, made))
        Fail("the link", "cannot load", SceneFailureReason());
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
        LoadSceneOption();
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

enum { ReasonSize = 256 };

// Ends a picture written into memory: its length, or 0 when the writer
// failed or the picture did not fit.
static size_t CloseMemoryPicture(FILE *memory, bool written, size_t size)
{
    written = written && fflush(memory) == 0;
    long length = ftell(memory);
    fclose(memory);
    return written && length > 0 && (size_t)length < size ? (size_t)length : 0;
}

// Puts a picture made in memory in place as a scene file is: written
// beside the file and renamed over it, so that a failure or a full disk
// leaves the file that was there. Unlike the scene it keeps the room a
// scene save needs free.
static void PutPictureInPlace(const char *name, const char *what, const uint8_t *image, size_t length)
{
    char reason[ReasonSize] = "";
    if (!ReplaceFileKeepingRoom(name, image, length, reason, sizeof reason))
        Fail(name, what, reason);
}

// The picture of --png, made whole in memory first. A PNG of the field is
// at most about 410 KB at scale 1 and 64 times that at scale 8; pages of
// the buffer that a picture does not reach are never touched.
enum { PngImageMaxSize = 28 * 1024 * 1024 };
static uint8_t PngImage[PngImageMaxSize];

static void WritePngPicture(const char *name)
{
    static const char What[] = "cannot write the picture";
    FILE *memory = fmemopen(PngImage, sizeof PngImage, "wb");
    if (!memory)
        Fail(name, What, strerror(errno));
    size_t length = CloseMemoryPicture(memory, WriteFieldPng(memory, Options.scale), sizeof PngImage);
    if (length == 0)
        Fail(name, What, "the picture does not fit in memory");
    PutPictureInPlace(name, What, PngImage, length);
}

// The animation of --gif, made whole in memory from before the first frame
// and put in place at the end like the picture: a run cut short (a
// signal, a failure) leaves the file that was there and no part of one.
// It ends at the window's recording limits: before a picture that might
// not fit under the byte limit at the scale; the margin holds the trailer. The buffer is taken once, when an animation is
// asked for: most runs need none of its 65 MiB, and as a fixed array it
// would not fit in the web build's start memory.
enum { GifMarginBytes = 1024 * 1024, GifImageSize = RecordingMaxBytes + GifMarginBytes };
static uint8_t *GifImage;
static const char GifWhat[] = "cannot write the animation";
static FILE *GifMemory;      // open from StartGif to FinishGif
static bool GifLimitReached;  // no more pictures: the animation is complete
static int64_t GifLeftOut;    // pictures the limit left out

// One picture of the field as shown, lasting K frames at the speed's delay.
static void AddGifPicture()
{
    if (GifLimitReached) {
        GifLeftOut++;
        return;
    }
    if (!AddFieldGifPictureForMs(Field, Palette.backBufferColors, (long long)Options.gifEvery * FrameDelay(Settings.speed)))
        Fail(Options.gif, GifWhat, "the animation does not fit in memory");
    GifLimitReached = FieldGif.pictures >= RecordingMaxPictures
        || FieldGif.bytes + FieldGifPictureMaxBytes(Options.scale) > (uint64_t)RecordingMaxBytes;
}

static void StartGif()
{
    GifImage = (uint8_t *)malloc(GifImageSize);
    GifMemory = GifImage ? fmemopen(GifImage, GifImageSize, "wb") : nullptr;
    if (!GifMemory)
        Fail(Options.gif, GifWhat, strerror(errno));
    if (!BeginFieldGif(GifMemory, Options.scale))
        Fail(Options.gif, GifWhat, "the GIF writer cannot start");
    AddGifPicture();
}

static void FinishGif()
{
    int pictures = FieldGif.pictures;
    size_t length = CloseMemoryPicture(GifMemory, EndFieldGif(), GifImageSize);
    GifMemory = nullptr;
    if (length == 0)
        Fail(Options.gif, GifWhat, "the animation does not fit in memory");
    PutPictureInPlace(Options.gif, GifWhat, GifImage, length);
    if (GifLeftOut > 0)
        fprintf(stderr, "vorl-sim: %s: the animation ends at %d pictures, the limit of %d pictures or %d MiB\n",
                Options.gif, pictures, (int)RecordingMaxPictures, (int)(RecordingMaxBytes >> 20));
}

// SIGTERM, SIGINT and SIGHUP wait while the files are written, so that a
// run ended by one leaves each file whole, old or new, and no temporary
// file beside it; they take effect once the files are in place. Before
// that nothing is on the disk yet, so they end the run at once.
static void HoldEndSignals(bool hold)
{
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGHUP);
    sigprocmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &held, nullptr);
}

// Progress on a terminal for a run of more than a second: frames done of
// the total, the percent and the time left. Nothing when standard error
// is no terminal. Lives for the run.
static struct {
    bool terminal;
    bool shown;
    long long startNs;
    long long nextNs;
    int64_t total;
} Progress;

static void BeginProgress(int64_t total)
{
    Progress.terminal = isatty(STDERR_FILENO) != 0;
    Progress.shown = false;
    Progress.startNs = NowNs();
    Progress.nextNs = Progress.startNs + ProgressAfterNs;
    Progress.total = total;
}

static void PrintProgress(int64_t done, long long now)
{
    int64_t total = Progress.total > 0 ? Progress.total : 1;
    double fraction = (double)done / (double)total;
    double elapsed = (double)(now - Progress.startNs) / NsPerSecond;
    double left = fraction > 0 ? elapsed / fraction - elapsed : 0;
    fprintf(stderr, "\rvorl-sim: frame %lld of %lld, %3d%%, %lld s left ", (long long)done,
            (long long)Progress.total, (int)(fraction * 100), (long long)(left + 0.5));
    Progress.shown = true;
}

static void NoteProgress(int64_t done)
{
    if (!Progress.terminal)
        return;
    long long now = NowNs();
    if (now < Progress.nextNs)
        return;
    PrintProgress(done, now);
    Progress.nextNs = now + ProgressEveryNs;
}

static void EndProgress()
{
    if (!Progress.shown)
        return;
    PrintProgress(Progress.total, NowNs());
    fprintf(stderr, "\n");
}

// Returns the nanoseconds the frames took.
static long long RunFramesTimed()
{
    BeginProgress(Options.frames);
    for (int64_t frame = 0; frame < Options.frames; frame++) {
        RunSimulationFrame(!Options.noGate);
        if (Options.gif && (frame + 1) % Options.gifEvery == 0)
            AddGifPicture();
        NoteProgress(frame + 1);
    }
    long long elapsed = NowNs() - Progress.startNs;
    EndProgress();
    return elapsed;
}

// A replay read whole from a file or standard input, as a file's bytes or
// a link's text: room for the longest link of any replay and a byte more,
// to tell a longer text. Only while LoadReplay runs.
static char ReplayText[ReplayLinkMaxSize + 1];

// Reads from whole into ReplayText (what names it); its length.
static size_t ReadReplayText(FILE *from, const char *what)
{
    size_t length = fread(ReplayText, 1, sizeof ReplayText, from);
    if (ferror(from))
        Fail(what, "cannot be read", strerror(errno));
    return length;
}

// A link's text, or a replay file's bytes, from standard input.
static void LoadReplayFromInput()
{
    const char *what = "standard input";
    size_t length = ReadReplayText(stdin, what);
    if (length >= ReplayMagicSize && memcmp(ReplayText, REPLAY_MAGIC, ReplayMagicSize) == 0) {
        if (length > ReplayFileMaxBytes)
            Fail(what, "cannot play", "longer than any replay file");
        memcpy(ReplayBytes, ReplayText, length);
        if (!CheckReplay(ReplayBytes, length, ReplayFile))
            Fail(what, "cannot play", ReplayFailureReason());
        return;
    }
    if (!LoadReplayLink(ReplayText, length))
        Fail(what, "cannot play", ReplayLinkFailureReason());
}

// --replay's file, or its link when no file has that name: a file named
// like a link still plays as the file it is. A file that holds a link's
// text plays the link, and "-" reads either from standard input, so that
// every link --link writes plays again, whatever its length.
static void LoadReplay()
{
    const char *name = Options.replay;
    if (strcmp(name, "-") == 0)
        return LoadReplayFromInput();
    struct stat entry;
    size_t length = strlen(name);
    if (stat(name, &entry) != 0 && HasReplayLinkMark(name, length)) {
        if (!LoadReplayLink(name, length))
            Fail("the link", "cannot play", ReplayLinkFailureReason());
        return;
    }
    char reason[ReplayLinkReasonSize];
    FILE *file = OpenRegularFile(name, "rb", reason, sizeof reason);
    size_t textLength = 0;
    if (file) {
        textLength = ReadReplayText(file, name);
        fclose(file);
    }
    bool isFile = textLength >= ReplayMagicSize && memcmp(ReplayText, REPLAY_MAGIC, ReplayMagicSize) == 0;
    if (file && !isFile && HasReplayLinkMark(ReplayText, textLength)) {
        if (!LoadReplayLink(ReplayText, textLength))
            Fail(name, "cannot play", ReplayLinkFailureReason());
        return;
    }
    // A replay file, or nothing that plays: the file's own check says why.
    if (!LoadReplayFile(name))
        Fail(name, "cannot play", ReplayFailureReason());
}

// --link: the link of the replay, or the build link of --scene's scene,
// on standard output, one line.
static void PrintLink()
{
    errno = 0;
    bool written;
    if (Options.replay) {
        written = WriteReplayLink(ReplayBytes, ReplayFile.length, Options.pageUrl, stdout);
    } else {
        static uint8_t image[SceneImageMaxSize];
        size_t length = StoreSceneImage(image);
        written = length > 0 && WriteBuildLink(image, length, Options.pageUrl, stdout);
    }
    written = written && putchar('\n') != EOF && fflush(stdout) == 0;
    if (!written)
        Fail("standard output", "cannot write the link", errno ? strerror(errno) : "");
}

// The program's start-up with its handlers, for the replay's inputs; the
// replay then puts back its own start. A replay that does not check ends
// the tool before anything is written.
static void StartReplay()
{
    LoadReplay();
    StartUpWithoutWindow();
    RegisterHandlers();
    BeginReplay();
}

static void AfterReplayFrame(int64_t frames)
{
    if (Options.gif && frames % Options.gifEvery == 0)
        AddGifPicture();
    NoteProgress(frames);
}

// Plays the replay to its end, a picture of the animation every K frames;
// returns the nanoseconds it took and sets Options.frames to the frames run.
static long long PlayReplayTimed()
{
    BeginProgress((int64_t)(ReplayFile.endFrame - ReplayFile.startFrame));
    Options.frames = PlayReplayToEnd(AfterReplayFrame);
    long long elapsed = NowNs() - Progress.startNs;
    EndProgress();
    return elapsed;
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
    if (Options.link) {
        if (Options.replay)
            LoadReplay();
        else
            StartUpWithoutWindow();
        PrintLink();
        return 0;
    }
    if (Options.replay)
        StartReplay();
    else
        StartUpWithoutWindow();
    if (Options.gif)
        StartGif();
    long long elapsed = Options.replay ? PlayReplayTimed() : RunFramesTimed();
    if (Options.bench)
        PrintBench(elapsed);
    HoldEndSignals(true);
    if (Options.gif)
        FinishGif();
    if (Options.save) {
        UseSceneFile(Options.save);
        if (!SaveScene())
            Fail(Options.save, "cannot save", SceneFailureReason());
    }
    if (Options.png)
        WritePngPicture(Options.png);
    HoldEndSignals(false);
    EndStandardOutput();
    return 0;
}
