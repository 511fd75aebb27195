/* Decodes an animated GIF with giflib and writes what a viewer shows for each frame (frames drawn
 * over the canvas, disposal honoured) as binary PPM files PREFIX.N.ppm, to check an encoder's
 * output against its input frames.
 *
 * usage: giflib_composite IN.gif PREFIX */
#include <gif_lib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc != 3) { fprintf(stderr, "usage: giflib_composite IN.gif PREFIX\n"); return 2; }
    int err;
    GifFileType *gif = DGifOpenFileName(argv[1], &err);
    if (!gif || DGifSlurp(gif) != GIF_OK) { fprintf(stderr, "cannot decode %s\n", argv[1]); return 1; }
    const int w = gif->SWidth, h = gif->SHeight;
    unsigned char *canvas = calloc((size_t)w * h, 3), *saved = malloc((size_t)w * h * 3);
    for (int i = 0; i < gif->ImageCount; i++) {
        SavedImage *s = &gif->SavedImages[i];
        GraphicsControlBlock gcb = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        ColorMapObject *map = s->ImageDesc.ColorMap ? s->ImageDesc.ColorMap : gif->SColorMap;
        memcpy(saved, canvas, (size_t)w * h * 3);
        for (int y = 0; y < s->ImageDesc.Height; y++)
            for (int x = 0; x < s->ImageDesc.Width; x++) {
                int v = s->RasterBits[y * s->ImageDesc.Width + x];
                int X = x + s->ImageDesc.Left, Y = y + s->ImageDesc.Top;
                if (v == gcb.TransparentColor || X >= w || Y >= h || v >= map->ColorCount) continue;
                unsigned char *p = canvas + ((size_t)Y * w + X) * 3;
                p[0] = map->Colors[v].Red;
                p[1] = map->Colors[v].Green;
                p[2] = map->Colors[v].Blue;
            }
        char name[4096];
        snprintf(name, sizeof name, "%s.%d.ppm", argv[2], i);
        FILE *f = fopen(name, "wb");
        if (!f) return 1;
        fprintf(f, "P6\n%d %d\n255\n", w, h);
        fwrite(canvas, 1, (size_t)w * h * 3, f);
        fclose(f);
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) memcpy(canvas, saved, (size_t)w * h * 3);
        else if (gcb.DisposalMode == DISPOSE_BACKGROUND) memset(canvas, 0, (size_t)w * h * 3);
    }
    printf("%d\n", gif->ImageCount);
    return 0;
}
