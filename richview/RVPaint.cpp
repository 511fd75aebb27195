/*
 * Turns layout into canvas calls: SelectTextStyle copies a text style onto a canvas font,
 * TRVCanvasMetrics measures through it for TRVLayout, and PaintLayout draws the pieces TRVLayout
 * produced. Each measurement and each text piece drawn selects its style first, so the canvas
 * keeps the font of the last call.
 */
#include "RVPaint.h"

#include "platform/graphics/Canvas.h"

void SelectTextStyle(TCanvas &Canvas, const TRVTextStyle &Style)
{
    TFont *Font = Canvas.Font();
    Font->SetName(Style.FontName);
    Font->SetSize(Style.Size);
    Font->SetColor(Style.Color);
    // The bits carry over unchanged because TRVFontStyle lists the styles in the platform's order.
    Font->SetStyle(TFontStyles::FromBits(Style.Style.Bits()));
}

int TRVCanvasMetrics::TextWidth(const TRVTextStyle &Style, const String &Text)
{
    SelectTextStyle(FCanvas, Style);
    return FCanvas.TextWidth(Text);
}

int TRVCanvasMetrics::TextHeight(const TRVTextStyle &Style)
{
    SelectTextStyle(FCanvas, Style);
    // The height is measured on a fixed sample with a capital and a descender, so it does not
    // depend on any particular text.
    return FCanvas.TextHeight("Wg");
}

void PaintLayout(TCanvas &Canvas, const TRect &ClientRect, const TRVLayout &Layout, const TRVStyle &Style,
                 const TRVPictureSource *Pictures, const TRVDocument &Document, int ScrollY,
                 bool FillBackground)
{
    if (FillBackground) {
        Canvas.Brush()->SetStyle(bsSolid);
        Canvas.Brush()->SetColor(Style.Color);
        Canvas.FillRect(ClientRect);
    }
    // With a clear brush, text is drawn straight over the fill or the tiled background, with no
    // box of its own.
    Canvas.Brush()->SetStyle(bsClear);
    for (const TRVPiece &Piece : Layout.Pieces()) {
        // Pieces are in document coordinates, and subtracting ScrollY gives client coordinates;
        // pieces wholly above or below ClientRect are skipped.
        TRect R{Piece.Rect.Left, Piece.Rect.Top - ScrollY, Piece.Rect.Right, Piece.Rect.Bottom - ScrollY};
        if (R.Bottom < ClientRect.Top || R.Top >= ClientRect.Bottom)
            continue;
        switch (Piece.Kind) {
        case rvkText:
            SelectTextStyle(Canvas, Style.TextStyle(Piece.StyleNo));
            Canvas.TextOut(R.Left, R.Top, Piece.Text);
            break;
        case rvkRule: {
            int Y = (R.Top + R.Bottom) / 2;
            Canvas.Pen()->SetColor(clWindowText);
            Canvas.MoveTo(R.Left, Y);
            Canvas.LineTo(R.Right, Y);
            break;
        }
        case rvkHotSpot: {
            const TRVItem &Item = Document.Items.at(Piece.ItemNo);
            if (TGraphic *Picture = Pictures ? Pictures->Picture(Item.ImageList, Item.ImageIndex) : nullptr)
                Canvas.Draw(R.Left, R.Top, Picture);
            break;
        }
        }
    }
}
