// The GIF recording: its file, its limits and its marks in the title.
#include "app/capture/gif_recording.h"
#include <cerrno>
#include <ctime>
#include "scene/settings.h"
#include "scene/free_space.h"
#include "display/title_note.h"
#include "paint/field_gif.h"
#include "paint/field_png.h"
#include "paint/picture_file.h"
#include "paint/palette.h"
#include "display/zoom.h"
#include "sim/field.h"

GifRecordingRecord GifRecording;

// Each picture stands for the speed's frame delay.
static bool AddPicture()
{
    return AddFieldGifPictureForMs(Field, Palette.backBufferColors, FrameDelay(Settings.speed));
}

// Ends the recording; why says what the title then notes ("saved" or the
// limit that was reached).
static void FinishRecording(const char *why)
{
    int pictures = FieldGif.pictures;
    bool whole = ClosePictureFile(GifRecording.file, EndFieldGif());
    GifRecording.active = 0;
    GifRecording.file = nullptr;
    // The title's change may set errno: the failure's reason is kept first.
    int savedErrno = errno;
    SetTitleState("");
    if (!whole) {
        errno = savedErrno;
        ShowFailureNote("recording not saved whole");
        return;
    }
    char note[TitleTextSize];
    snprintf(note, sizeof note, "%s %s (%d %s)", why, GifRecording.name, pictures,
             pictures == 1 ? "picture" : "pictures");
    ShowTitleNote(note);
}

void StartGifRecording()
{
    if (GifRecording.active)
        return;
    if (!FieldPicturesAvailable()) {
        ShowTitleNote("no recordings in this build");
        return;
    }
    // The zoom of the start holds for the whole recording: a GIF has one
    // size.
    int scale = Zoom.zoom;
    uint64_t reserve = (uint64_t)RecordingSceneReserve + FieldGifPictureMaxBytes(scale);
    if (FreeBytesInFolder(".") < reserve) {
        ShowTitleNote("cannot record: the disk is nearly full");
        return;
    }
    GifRecording.file = CreateCaptureFile(time(nullptr), "gif", GifRecording.name,
                                          sizeof GifRecording.name);
    if (!GifRecording.file) {
        ShowFailureNote("cannot record");
        return;
    }
    GifRecording.active = 1;
    GifRecording.diskReserve = reserve;
    if (!BeginFieldGif(GifRecording.file, scale) || !AddPicture()) {
        FinishRecording("saved");
        return;
    }
    char state[TitleTextSize];
    snprintf(state, sizeof state, "recording %s", GifRecording.name);
    SetTitleState(state);
}

void StopGifRecording()
{
    if (GifRecording.active)
        FinishRecording("saved");
}

void ToggleGifRecording()
{
    if (GifRecording.active)
        StopGifRecording();
    else
        StartGifRecording();
}

void RecordPresentedFrame()
{
    if (!GifRecording.active)
        return;
    if (FreeBytesOfFile(GifRecording.file) < GifRecording.diskReserve) {
        FinishRecording("disk nearly full, saved");
        return;
    }
    if (!AddPicture()) {
        FinishRecording("saved");
        return;
    }
    // The next picture must fit under the size limit too, however large
    // the zoom makes it.
    if (FieldGif.pictures >= RecordingMaxPictures ||
        FieldGif.bytes + FieldGifPictureMaxBytes(FieldGif.scale) > (uint64_t)RecordingMaxBytes)
        FinishRecording("limit reached, saved");
}
