// TShape and TImage: graphic controls that draw a figure or a picture through their canvas.
#include "ExtCtrls.h"

#include "platform/graphics/Canvas.h"

// ---- TShape ----------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TShape, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppDrag | ppEnabled | ppHints | ppVisible |
                               ppMouse);
    P.Object("Brush", &TShape::Brush, &TShape::SetBrush);
    P.Object("Pen", &TShape::Pen, &TShape::SetPen);
    P.Enum("Shape", &TShape::Shape, &TShape::SetShape, stRectangle);
}

TShape::TShape(TComponent *AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
    FControlStyle += csReplicatable;
    // One handler serves both the pen and the brush, so any change to either repaints the shape.
    auto Repaint = TNotifyEvent(this, [this](TObject *) { Invalidate(); });
    FPen->OnChange = Repaint;
    FBrush->OnChange = Repaint;
    SetBounds(0, 0, 65, 65);
}

TShape::~TShape()
{
    // The handlers are cleared because the pen and brush are destroyed after this body runs.
    FPen->OnChange = nullptr;
    FBrush->OnChange = nullptr;
}

void TShape::SetShape(TShapeType Value)
{
    FShape = Value;
    Invalidate();
}

// The figure sits inside the pen's line: half the pen width in from every edge.
void TShape::Paint()
{
    TCanvas &C = *Canvas();
    C.SetPen(FPen.get());
    C.SetBrush(FBrush.get());
    // A clear pen draws no line, so it counts as width 0.
    const int PenWidth = FPen->Style() == psClear ? 0 : FPen->Width();
    int X = PenWidth / 2, Y = X;
    // For a 65x65 shape with a pen of width 3, X and Y are 1 and W and H are 63. With width 1 they
    // are 0 and 65. With a clear pen they are 0 and 64.
    int W = Width() - PenWidth + 1, H = Height() - PenWidth + 1;
    if (PenWidth == 0) {
        --W;
        --H;
    }
    const int S = std::min(W, H);
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        // Square kinds use the shorter side S and are centred on the longer one. For example, W
        // 100 and H 60 give S 60 and X += 20.
        X += (W - S) / 2;
        Y += (H - S) / 2;
        W = H = S;
    }
    switch (FShape) {
    case stRectangle:
    case stSquare: C.Rectangle(X, Y, X + W, Y + H); break;
    case stRoundRect:
    // The corner rounding is a quarter of the shorter side.
    case stRoundSquare: C.RoundRect(X, Y, X + W, Y + H, S / 4, S / 4); break;
    case stEllipse:
    case stCircle: C.Ellipse(X, Y, X + W, Y + H); break;
    }
}

// ---- TImage ----------------------------------------------------------------------------------------------

PLAKORA_PUBLISH(TImage, P)
{
    PublishControlProps(P, ppAlign | ppAnchors | ppDrag | ppEnabled | ppHints | ppPopupMenu | ppVisible | ppClick |
                               ppDblClick | ppMouse);
    P.Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false);
    P.Boolean("Center", &TImage::Center, &TImage::SetCenter, false);
    P.Boolean("IncrementalDisplay", &TImage::IncrementalDisplay, &TImage::SetIncrementalDisplay, false);
    P.Object("Picture", &TImage::Picture, &TImage::SetPicture);
    P.Boolean("Proportional", &TImage::Proportional, &TImage::SetProportional, false);
    P.Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch, false);
    P.Boolean("Transparent", &TImage::Transparent, &TImage::SetTransparent, false);
}

TImage::TImage(TComponent *AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>())
{
    FControlStyle += csReplicatable;
    // Every change to the picture goes through PictureChanged.
    FPicture->OnChange = TNotifyEvent(this, [this](TObject *) { PictureChanged(); });
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage()
{
    FPicture->OnChange = nullptr;
}

void TImage::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    ApplyAutoSize();
}

void TImage::SetCenter(bool Value)
{
    FCenter = Value;
    Invalidate();
}

void TImage::SetStretch(bool Value)
{
    FStretch = Value;
    Invalidate();
}

void TImage::SetProportional(bool Value)
{
    FProportional = Value;
    Invalidate();
}

void TImage::SetTransparent(bool Value)
{
    FTransparent = Value;
    // PictureChanged then finds the flags equal and does not set the flag again.
    if (TGraphic *G = FPicture->Graphic(); G && G->Transparent() != Value)
        G->SetTransparent(Value); // comes back through PictureChanged
    Invalidate();
}

void TImage::PictureChanged()
{
    // A newly loaded graphic takes the control's Transparent setting. The inequality test stops
    // the SetTransparent, OnChange, PictureChanged round from repeating.
    if (TGraphic *G = FPicture->Graphic(); G && G->Transparent() != FTransparent)
        G->SetTransparent(FTransparent);
    ApplyAutoSize();
    Invalidate();
}

void TImage::ApplyAutoSize()
{
    // An empty picture leaves the size unchanged; Left and Top are kept.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

TRect TImage::DestRect() const
{
    int W = FPicture->Width(), H = FPicture->Height();
    const int CW = ClientWidth(), CH = ClientHeight();
    // Scaling happens when Stretch is set, or when Proportional is set and the picture is larger
    // than the client. With only Proportional set, a smaller picture keeps its natural size.
    if (FStretch || (FProportional && (W > CW || H > CH))) {
        if (FProportional && W > 0 && H > 0) {
            // Fit the longer side first, then the other if it still does not fit.
            const double Aspect = double(W) / H;
            // For example, a 200x100 picture in a 150x50 client has Aspect 2. W becomes 150 and H
            // 75, which exceeds 50, so H becomes 50 and W becomes 100.
            if (W > H) {
                W = CW;
                H = int(CW / Aspect);
                if (H > CH) {
                    H = CH;
                    W = int(CH * Aspect);
                }
            } else {
                H = CH;
                W = int(CH * Aspect);
                if (W > CW) {
                    W = CW;
                    H = int(CW / Aspect);
                }
            }
        } else {
            // Stretch without Proportional, or a picture with a zero side, fills the whole client
            // area.
            W = CW;
            H = CH;
        }
    }
    if (FCenter)
        return Bounds((CW - W) / 2, (CH - H) / 2, W, H);
    return Bounds(0, 0, W, H);
}

void TImage::Paint()
{
    TCanvas &C = *Canvas();
    if (ComponentState().Contains(csDesigning)) {
        // An empty image must stay visible to be picked in the designer.
        C.Pen()->SetStyle(psDash);
        C.Pen()->SetColor(clBlack);
        C.Brush()->SetStyle(bsClear);
        C.Rectangle(0, 0, Width(), Height());
    }
    if (TGraphic *G = FPicture->Graphic(); G && !G->Empty())
        C.StretchDraw(DestRect(), G);
}
