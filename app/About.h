// TAboutBox (unit about): the modal about box. A scrollable hypertext of four topics; the arrows
// at its top scroll to the topics, the last link opens the product page, Ok or Escape closes it.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "richview/RVLayout.h"
#include "richview/RVStyle.h"

class TRichViewDesign;

class TAboutBox : public TForm {
    PLAKORA_CLASS(TAboutBox, TForm)
public:
    explicit TAboutBox(TComponent *AOwner);
    ~TAboutBox() override;

    TPanel *Panel1;
    TRichViewDesign *RichViewDesign1;
    TButton *Button1;
    TRVStyle RVStyle1;

    void RichViewDesign1Jump(TObject *Sender, int Id);

private:
    // The box's image list: picture 0 is the arrow of the hot spots.
    class TImageList1 : public TRVPictureSource {
    public:
        TImageList1();
        TGraphic *Picture(const String &List, int Index) const override;

    private:
        mutable TBitmap FArrow;
    };
    TImageList1 FImages;
};

extern TAboutBox *AboutBox;
