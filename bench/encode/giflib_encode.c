/* The giflib reference encoder for the benchmark: maps 24-bit BMP frames onto the 216-colour web
 * palette (nearest multiple of 51 per channel) and writes every frame whole with plain LZW, a loop
 * extension and a delay of 25 hundredths.
 *
 * usage: giflib_encode OUT.gif FRAME.bmp... */
#include <gif_lib.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The little-endian 32-bit value at p, the byte order of BMP header fields. */
static uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

/* Reads an uncompressed bottom-up 24-bit BMP into web palette indexes, rows top to bottom. */
static uint8_t *read_frame(const char *name, int *w, int *h)
{
    FILE *f = fopen(name, "rb");
    if (!f) return NULL;
    uint8_t head[54];
    /* The 54 bytes are the file header and the 40-byte info header; byte 28 is the bit count, so
       only 24-bit files pass. */
    if (fread(head, 1, 54, f) != 54 || head[0] != 'B' || head[1] != 'M' || head[28] != 24) { fclose(f); return NULL; }
    *w = (int)le32(head + 18);
    *h = (int)le32(head + 22);
    /* Offsets 18 and 22 hold the width and height; a top-down file's negative height stays
       negative here and is refused. */
    if (*w <= 0 || *h <= 0 || *w > 65535 || *h > 65535) { fclose(f); return NULL; }
    /* Each row is padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are read as 16. */
    size_t row = ((size_t)*w * 3 + 3) / 4 * 4;
    uint8_t *line = malloc(row), *out = malloc((size_t)*w * *h), level[256];
    /* level maps a channel value to 0..5: 0 gives 0, and 255 gives 258 / 51 = 5. */
    for (int v = 0; v < 256; v++) level[v] = (uint8_t)((v + 3) / 51);
    fseek(f, (long)le32(head + 10), SEEK_SET);
    /* In a bottom-up file the first row read is the picture's last row. */
    for (int y = *h - 1; y >= 0; y--) {
        if (fread(line, 1, row, f) != row) { free(line); free(out); fclose(f); return NULL; }
        uint8_t *o = out + (size_t)y * *w;
        /* Pixels are stored blue, green, red. The index is red × 36 + green × 6 + blue, so white
           gives 215, which is palette entry (255, 255, 255). */
        for (int x = 0; x < *w; x++)
            o[x] = (uint8_t)(level[line[3 * x + 2]] * 36 + level[line[3 * x + 1]] * 6 + level[line[3 * x]]);
    }
    free(line);
    fclose(f);
    return out;
}

int main(int argc, char **argv)
{
    if (argc < 3) { fprintf(stderr, "usage: giflib_encode OUT.gif FRAME.bmp...\n"); return 2; }
    GifColorType colors[256];
    /* Entries 216 to 255 stay black. */
    memset(colors, 0, sizeof colors);
    for (int i = 0; i < 216; i++) {
        colors[i].Red = (GifByteType)(51 * (i / 36));
        colors[i].Green = (GifByteType)(51 * (i / 6 % 6));
        colors[i].Blue = (GifByteType)(51 * (i % 6));
    }
    int err, w, h;
    /* The first frame is read only for its size and then freed; the loop reads it again. */
    uint8_t *first = read_frame(argv[2], &w, &h);
    if (!first) { fprintf(stderr, "cannot read %s\n", argv[2]); return 1; }
    free(first);
    GifFileType *gif = EGifOpenFileName(argv[1], false, &err);
    ColorMapObject *map = GifMakeMapObject(256, colors);
    /* GIF89a is needed for the application and graphics control extensions. */
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, w, h, 8, 0, map);
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif, 3, "\x01\x00\x00");
    EGifPutExtensionTrailer(gif);
    /* Each frame must have the first frame's size, or the program stops. */
    for (int i = 2; i < argc; i++) {
        int fw, fh;
        uint8_t *pixels = read_frame(argv[i], &fw, &fh);
        if (!pixels || fw != w || fh != h) { fprintf(stderr, "cannot read %s\n", argv[i]); return 1; }
        GraphicsControlBlock gcb = {DISPOSE_DO_NOT, false, 25, NO_TRANSPARENT_COLOR};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        EGifPutImageDesc(gif, 0, 0, w, h, false, NULL);
        for (int y = 0; y < h; y++)
            EGifPutLine(gif, pixels + (size_t)y * w, w);
        free(pixels);
    }
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &err) == GIF_OK ? 0 : 1;
}
