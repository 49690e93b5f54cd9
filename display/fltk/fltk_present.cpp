// Presenting the Field in the window: each byte through the back buffer's
// colour table into pixels of the display's own format, each cell a
// zoom x zoom square (no smoothing), handed to the X server in shared
// memory where it can, else through FLTK's image drawing.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <cstring>
#include "display/fltk/fltk_shared.h"
#include "display/title_note.h"
#include "paint/note_text.h"
#include "paint/palette.h"
#include "display/platform.h"
#include "display/window.h"
#include "display/zoom.h"
#include "sim/field.h"

enum { BytesPerPixel = 4 };

// Where one colour channel goes in a pixel of the visual.
struct ChannelFormat {
    int shift;  // position of the channel's lowest bit
    int bits;   // the channel's width
};

// Made at the first present and again when the zoom changes; lives to
// exit (the shared segment is marked for removal at once, so it goes with
// the process).
static struct {
    int tried;
    int zoom;              // the zoom the shared image was made for
    XImage *image;         // shared with the X server; null: not available
    ChannelFormat red, green, blue;  // of the shared image's visual
    XShmSegmentInfo segment;
    int attachFailed;
    // Without shared memory: red, green, blue, unused per pixel, for FLTK,
    // one row of cells at a time.
    uint32_t rgb[FieldWidth * ZoomMax * ZoomMax];
} Present;

static int NoteAttachFailure(Display *, XErrorEvent *)
{
    Present.attachFailed = 1;
    return 0;
}

// Shared memory serves a local server whose visual has 32-bit pixels of
// full 8-bit channels in this machine's byte order, the usual desktop.
static bool SharedFormatUsable(const XImage *image)
{
    const Visual *visual = fl_visual->visual;
    bool hostLittle = true;
    {
        uint16_t probe = 1;
        uint8_t first;
        memcpy(&first, &probe, 1);
        hostLittle = first == 1;
    }
    return image->bits_per_pixel == 32 && image->bytes_per_line >= image->width * BytesPerPixel &&
           (image->byte_order == LSBFirst) == hostLittle && fl_visual->c_class == TrueColor &&
           visual->red_mask && visual->green_mask && visual->blue_mask;
}

static ChannelFormat FormatOfMask(unsigned long mask)
{
    ChannelFormat format = {0, 0};
    while (!(mask & 1)) {
        mask >>= 1;
        format.shift++;
    }
    while (mask & 1) {
        mask >>= 1;
        format.bits++;
    }
    return format;
}

// The server lets go of the segment before its memory goes.
static void ReleaseSharedImage()
{
    if (!Present.image)
        return;
    XShmDetach(fl_display, &Present.segment);
    XSync(fl_display, False);
    shmdt(Present.segment.shmaddr);
    Present.image->data = nullptr;
    XDestroyImage(Present.image);
    Present.image = nullptr;
}

static void StartSharedImage(int zoom)
{
    ReleaseSharedImage();
    Present.tried = 1;
    Present.zoom = zoom;
    if (!XShmQueryExtension(fl_display))
        return;
    XImage *image = XShmCreateImage(fl_display, fl_visual->visual, fl_visual->depth, ZPixmap, nullptr,
                                    &Present.segment, FieldWidth * zoom, FieldHeight * zoom);
    if (!image)
        return;
    if (!SharedFormatUsable(image)) {
        XDestroyImage(image);
        return;
    }
    Present.segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * image->height, IPC_CREAT | 0600);
    if (Present.segment.shmid < 0) {
        XDestroyImage(image);
        return;
    }
    Present.segment.shmaddr = image->data = (char *)shmat(Present.segment.shmid, nullptr, 0);
    Present.segment.readOnly = False;
    // A server on another machine refuses the attach with an error: catch
    // it here rather than in FLTK's handler.
    XErrorHandler previous = XSetErrorHandler(NoteAttachFailure);
    Present.attachFailed = 0;
    bool attached = image->data != (char *)-1 && XShmAttach(fl_display, &Present.segment);
    XSync(fl_display, False);
    XSetErrorHandler(previous);
    shmctl(Present.segment.shmid, IPC_RMID, nullptr);
    if (!attached || Present.attachFailed) {
        if (image->data != (char *)-1)
            shmdt(image->data);
        image->data = nullptr;
        XDestroyImage(image);
        return;
    }
    Present.image = image;
    Present.red = FormatOfMask(fl_visual->visual->red_mask);
    Present.green = FormatOfMask(fl_visual->visual->green_mask);
    Present.blue = FormatOfMask(fl_visual->visual->blue_mask);
}

// The pixel value of an 8-bit channel value.
static uint32_t Channel(int value, ChannelFormat format)
{
    uint32_t scaled = format.bits >= 8 ? (uint32_t)value << (format.bits - 8)
                                       : (uint32_t)value >> (8 - format.bits);
    return scaled << format.shift;
}

// A colour as a pixel in the format the pixels go out in.
static uint32_t PixelOf(ColorValue c)
{
    if (Present.image)
        return Channel(ColorRed(c), Present.red) | Channel(ColorGreen(c), Present.green) |
               Channel(ColorBlue(c), Present.blue);
    uint8_t bytes[BytesPerPixel] = {(uint8_t)ColorRed(c), (uint8_t)ColorGreen(c), (uint8_t)ColorBlue(c), 0};
    uint32_t pixel;
    memcpy(&pixel, bytes, sizeof bytes);
    return pixel;
}

// The 256 pixels of the colour table.
static void BuildPixelTable(uint32_t table[PaletteSize])
{
    for (int i = 0; i < PaletteSize; i++)
        table[i] = PixelOf(Palette.backBufferColors[i]);
}

// Row y of cells as zoom rows of pixels from out on, width cells wide: the
// first row pixel by pixel, the others copies of it.
static void ConvertRow(const uint32_t table[PaletteSize], int y, uint32_t *out, int rowPixels, int width,
                       int zoom)
{
    const Cell *row = Field + y * FieldWidth;
    if (zoom == 1) {
        for (int x = 0; x < width; x++)
            out[x] = table[row[x]];
        return;
    }
    uint32_t *pixel = out;
    for (int x = 0; x < width; x++) {
        uint32_t value = table[row[x]];
        for (int i = 0; i < zoom; i++)
            *pixel++ = value;
    }
    for (int i = 1; i < zoom; i++)
        memcpy(out + i * rowPixels, out, (size_t)width * zoom * sizeof *out);
}

void SysBlit(int width, int height)
{
    bool painting;
    Fl_Window *window = FltkDrawableWindow(&painting);
    if (!window)
        return;
    if (!ClipToClientArea(&width, &height))
        return;
    int zoom = Zoom.zoom;
    if (!Present.tried || Present.zoom != zoom)
        StartSharedImage(zoom);
    if (!painting)
        window->make_current();
    uint32_t table[PaletteSize];
    BuildPixelTable(table);
    // The note goes over the pixels only: the field never holds it.
    NoteLayoutRecord note;
    LayOutNote(&note, FieldNoteText(), ClientWidth * zoom, ClientHeight * zoom, zoom);
    uint32_t ink = PixelOf(NoteInk), paper = PixelOf(NotePaper);
    if (Present.image) {
        uint32_t *pixels = (uint32_t *)Present.image->data;
        int rowPixels = Present.image->bytes_per_line / BytesPerPixel;
        for (int y = 0; y < height; y++)
            ConvertRow(table, y, pixels + (size_t)y * zoom * rowPixels, rowPixels, width, zoom);
        PaintNoteRows(note, pixels, rowPixels, width * zoom, 0, height * zoom, ink, paper);
        XShmPutImage(fl_display, fl_window, fl_gc, Present.image, 0, 0, 0, 0, (unsigned)(width * zoom),
                     (unsigned)(height * zoom), False);
    } else {
        int rowPixels = width * zoom;
        for (int y = 0; y < height; y++) {
            ConvertRow(table, y, Present.rgb, rowPixels, width, zoom);
            PaintNoteRows(note, Present.rgb, rowPixels, rowPixels, y * zoom, zoom, ink, paper);
            fl_draw_image((const uchar *)Present.rgb, 0, y * zoom, rowPixels, zoom, BytesPerPixel,
                          rowPixels * BytesPerPixel);
        }
    }
    // Waiting for the server keeps the next present from writing into the
    // shared pixels while the server still reads them (a torn picture),
    // and makes a present's cost the whole cost of showing it.
    if (!painting)
        XSync(fl_display, False);
}
