/*
 * Paints into a control's bitmap what its parent shows beneath it: first the parent's client
 * widget, rendered for the control's rectangle, then each overlapping sibling without a window,
 * which paints itself through a WM_PAINT carrying the painter.
 */
#include "ParentImage.h"

#include "platform/graphics/Bitmap.h"
#include "Controls.h"
#include "platform/graphics/QtBridge.h"

#include <QPainter>
#include <QWidget>

void PaintParentImage(const TControl &Control, TBitmap &Target)
{
    TWinControl *Parent = Control.Parent();
    if (!Parent || !Parent->HandleAllocated() || Target.Empty())
        return;
    if (Target.PixelFormat() != pf32bit && Target.PixelFormat() != pf24bit)
        Target.SetPixelFormat(pf32bit);
    QImage Image = WrapBitmap(Target);
    if (Image.isNull())
        return;
    const TRect Bounds = Control.BoundsRect();
    QPainter Painter(&Image);
    // The parent's own drawing (its background and what it paints itself), without its children:
    // the control itself is one of them and is being painted.
    QWidget *Client = Parent->ClientWidget();
    Painter.save();
    // Shifting by the control's origin puts parent point (Left, Top) at the bitmap's (0, 0). A
    // control at (10, 20) gets parent pixel (15, 25) at (5, 5).
    Painter.translate(-Bounds.Left, -Bounds.Top);
    Painter.setClipRect(QRect(0, 0, Client->width(), Client->height()));
    Client->render(&Painter, QPoint(), QRegion(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height()),
                   QWidget::DrawWindowBackground);
    Painter.restore();
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        TControl *C = Parent->Controls(I);
        if (dynamic_cast<TWinControl *>(C) || !C->Visible())
            continue;
        const TRect R = C->BoundsRect();
        // Siblings wholly outside the bounds are skipped. Right and Bottom are exclusive, so
        // siblings that only touch an edge count as outside.
        if (R.Right <= Bounds.Left || R.Left >= Bounds.Right || R.Bottom <= Bounds.Top || R.Top >= Bounds.Bottom)
            continue;
        Painter.save();
        Painter.translate(R.Left - Bounds.Left, R.Top - Bounds.Top);
        Painter.setClipRect(0, 0, R.Width(), R.Height());
        // LParam carries the painter, already shifted and clipped to the sibling's own rectangle.
        C->Perform(WM_PAINT, 0, LPARAM(&Painter));
        Painter.restore();
    }
}
