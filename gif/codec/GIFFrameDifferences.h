// Rewriting an animation's frames as the smallest differences that still show every frame as it
// was (RewriteAsSmallestDifferences).
#pragma once

class TGIFDocument;

// Rewrites the frames after the first as differences of the smallest size the LZW coder gives:
// each frame is drawn either over the frame before it (that frame keeps its pixels) or over the
// canvas the frame before it was drawn on (that frame is restored to the previous canvas), only
// the rectangle that changes is written, and where a pixel inside it repeats the canvas it takes
// the transparent index or its own colour, whichever keeps the coder's strings longer. A frame
// that repeats the one before it goes and hands its time to it. The global table is put in the
// order that lets the later frames use the lowest indexes, and each frame is written with the
// least code size its indexes need. Every composed frame stays as it was.
//
// Handles documents whose frames are all on the global table, not interlaced, neither restored
// to the background, with a first frame that covers the screen and shows no transparency; for
// any other document it answers false and changes nothing.
bool RewriteAsSmallestDifferences(TGIFDocument &Gif);
