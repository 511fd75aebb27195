// The image a control's parent shows behind it, for controls that draw over their parent
// (transparent buttons).
#pragma once

class TBitmap;
class TControl;

// Draws into Target (sized like Control) what Control's parent shows under Control's bounds: the
// parent's own painting of its client area, then every visible control of the parent without a
// window of its own that overlaps Control, in the parent's control order. Nothing without a parent.
void PaintParentImage(const TControl &Control, TBitmap &Target);
