/*
 * Builds the about box entirely in code: a lowered panel holding a rich-text view filled with
 * AboutLines() in style RVStyle1, drawn over a tiled paper bitmap with its arrow picture served by
 * the nested image list, and an Ok button that closes the box with mrOk or on Escape. Hot-spot
 * jumps in the view either scroll to a topic checkpoint or open the product page. The global
 * AboutBox is reset to null only when the box it points at is destroyed.
 */
#include "About.h"

#include "WebAddresses.h"

#include "platform/graphics/Canvas.h"
#include "platform/controls/Shell.h"
#include "richview/RVHelpTexts.h"
#include "richview/RichView.h"

TAboutBox *AboutBox = nullptr;

PLAKORA_PUBLISH(TAboutBox, P) {}

namespace {

// A right-pointing arrow on the view's background.
void DrawArrow(TBitmap &B)
{
    B.SetSize(16, 16);
    TCanvas *C = B.Canvas();
    C->Brush()->SetColor(clWindow);
    C->FillRect({0, 0, 16, 16});
    C->Brush()->SetColor(clMaroon);
    C->Pen()->SetColor(clMaroon);
    C->Polygon({{3, 5}, {8, 5}, {8, 2}, {14, 8}, {8, 14}, {8, 11}, {3, 11}});
}

// A quiet paper texture tiled behind the text.
void DrawBackground(TBitmap &B)
{
    B.SetSize(32, 32);
    TCanvas *C = B.Canvas();
    C->Brush()->SetColor(clWindow);
    C->FillRect({0, 0, 32, 32});
    // Every fourth row gets one light pixel at column (I*7) mod 32: rows 0, 4 and 8 get columns 0,
    // 28 and 24.
    for (int I = 0; I < 32; I += 4)
        C->SetPixels((I * 7) % 32, I, TColor(0xF0F0F0));
}

} // namespace

TAboutBox::TImageList1::TImageList1()
{
    DrawArrow(FArrow);
}

TGraphic *TAboutBox::TImageList1::Picture(const String &List, int Index) const
{
    // Only picture 0 of AboutImageList exists; any other list name or index answers null.
    return List == AboutImageList && Index == 0 ? &FArrow : nullptr;
}

TAboutBox::TAboutBox(TComponent *AOwner) : TForm(AOwner)
{
    SetName("AboutBox");
    SetCaption("About");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    Font()->SetColor(clBlack);
    SetClientSize(473, 301);
    SetAboutStyles(RVStyle1);

    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetBounds(8, 8, 457, 257);
    Panel1->SetBevelOuter(bvLowered);
    Panel1->SetCaption("");
    RichViewDesign1 = new TRichViewDesign(this);
    RichViewDesign1->SetName("RichViewDesign1");
    RichViewDesign1->SetParent(Panel1);
    RichViewDesign1->SetAlign(alClient);
    RichViewDesign1->SetStyle(&RVStyle1);
    RichViewDesign1->SetPictures(&FImages);
    DrawBackground(RichViewDesign1->BackgroundBitmap);
    RichViewDesign1->SetLines(AboutLines());
    RichViewDesign1->OnJump = TJumpEvent(this, &TAboutBox::RichViewDesign1Jump);
    RichViewDesign1->Format();

    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetBounds(202, 272, 76, 25);
    Button1->SetCaption("Ok");
    Button1->SetModalResult(mrOk);
    Button1->SetCancel(true);
}

TAboutBox::~TAboutBox()
{
    // The view refers to the style sheet and pictures held by this box.
    DestroyComponents();
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::RichViewDesign1Jump(TObject *, int Id)
{
    // Ids from ajLegal up to, but not including, AboutSectionCount are topic checkpoints, and the
    // view scrolls to that checkpoint's Y; an id outside that range equal to ajProductPage opens
    // the product page, and any other id is ignored.
    if (Id >= ajLegal && Id < AboutSectionCount)
        RichViewDesign1->ScrollTo(RichViewDesign1->GetCheckPointY(Id));
    else if (Id == ajProductPage)
        OpenURL(WebAddresses().ProductPage);
}
