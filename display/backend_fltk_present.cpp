// Presenting the Field in the window: each byte through the back buffer's
// colour table into pixels of the display's own format, handed to the X
// server in shared memory where it can, else through FLTK's image drawing.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <cstring>
#include "display/backend_fltk_shared.h"
#include "display/palette.h"
#include "display/platform.h"
#include "display/window.h"
#include "sim/field.h"

enum { BytesPerPixel = 4 };

// Where one colour channel goes in a pixel of the visual.
struct ChannelFormat {
    int shift;  // position of the channel's lowest bit
    int bits;   // the channel's width
};

// Made at the first present; lives to exit (the shared segment is marked
// for removal at once, so it goes with the process).
static struct {
    int tried;
    XImage *image;         // shared with the X server; null: not available
    ChannelFormat red, green, blue;  // of the shared image's visual
    XShmSegmentInfo segment;
    int attachFailed;
    // Without shared memory: red, green, blue, unused per cell, for FLTK.
    uint32_t rgb[FieldCells];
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
    return image->bits_per_pixel == 32 && image->bytes_per_line >= FieldWidth * BytesPerPixel &&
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

static void StartSharedImage()
{
    Present.tried = 1;
    if (!XShmQueryExtension(fl_display))
        return;
    XImage *image = XShmCreateImage(fl_display, fl_visual->visual, fl_visual->depth, ZPixmap, nullptr,
                                    &Present.segment, FieldWidth, FieldHeight);
    if (!image)
        return;
    if (!SharedFormatUsable(image)) {
        XDestroyImage(image);
        return;
    }
    Present.segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * FieldHeight, IPC_CREAT | 0600);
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

// The 256 pixels of the colour table, in the format the pixels go out in.
static void BuildPixelTable(uint32_t table[PaletteSize])
{
    for (int i = 0; i < PaletteSize; i++) {
        ColorValue c = Palette.backBufferColors[i];
        if (Present.image) {
            table[i] = Channel(ColorRed(c), Present.red) | Channel(ColorGreen(c), Present.green) |
                       Channel(ColorBlue(c), Present.blue);
        } else {
            uint8_t bytes[BytesPerPixel] = {(uint8_t)ColorRed(c), (uint8_t)ColorGreen(c), (uint8_t)ColorBlue(c), 0};
            memcpy(&table[i], bytes, sizeof bytes);
        }
    }
}

static void ConvertRows(uint32_t *pixels, int rowPixels, int width, int height)
{
    uint32_t table[PaletteSize];
    BuildPixelTable(table);
    for (int y = 0; y < height; y++) {
        const Cell *row = Field + y * FieldWidth;
        uint32_t *out = pixels + y * rowPixels;
        for (int x = 0; x < width; x++)
            out[x] = table[row[x]];
    }
}

void SysBlit(int width, int height)
{
    bool painting;
    Fl_Window *window = FltkDrawableWindow(&painting);
    if (!window)
        return;
    if (!ClipToClientArea(&width, &height))
        return;
    if (!Present.tried)
        StartSharedImage();
    if (!painting)
        window->make_current();
    if (Present.image) {
        ConvertRows((uint32_t *)Present.image->data, Present.image->bytes_per_line / BytesPerPixel, width, height);
        XShmPutImage(fl_display, fl_window, fl_gc, Present.image, 0, 0, 0, 0, (unsigned)width, (unsigned)height,
                     False);
    } else {
        ConvertRows(Present.rgb, FieldWidth, width, height);
        fl_draw_image((const uchar *)Present.rgb, 0, 0, width, height, BytesPerPixel, FieldWidth * BytesPerPixel);
    }
    if (!painting)
        XFlush(fl_display);
}
