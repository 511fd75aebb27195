// Every class of the platform that form streams and the palette create by name, registered
// explicitly. Each class also registers itself where it is defined, but in a static library an
// object file nobody refers to is left out of the program, and its classes with it; this list
// refers to all of them, and the class lookup runs it before its first answer. The controls
// library's link option names PlakoraStandardClasses, so every program that links the controls
// links this file.
#include "Buttons.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"
#include "Notebook.h"
#include "StdCtrls.h"
#include "Tabs.h"
#include "platform/graphics/Timer.h"

void RegisterStandardClasses()
{
    static const bool Done = [] {
        const TClassInfo *Classes[] = {
            // forms, menus, timers and dialogs
            &TForm::StaticClass(), &TMainMenu::StaticClass(), &TPopupMenu::StaticClass(),
            &TMenuItem::StaticClass(), &TTimer::StaticClass(), &TOpenDialog::StaticClass(),
            &TSaveDialog::StaticClass(), &TColorDialog::StaticClass(), &TFontDialog::StaticClass(),
            &TImageList::StaticClass(),
            // standard
            &TLabel::StaticClass(), &TEdit::StaticClass(), &TMemo::StaticClass(), &TButton::StaticClass(),
            &TCheckBox::StaticClass(), &TRadioButton::StaticClass(), &TListBox::StaticClass(),
            &TComboBox::StaticClass(), &TScrollBar::StaticClass(), &TGroupBox::StaticClass(),
            &TRadioGroup::StaticClass(), &TPanel::StaticClass(),
            // additional
            &TBitBtn::StaticClass(), &TSpeedButton::StaticClass(), &TImage::StaticClass(), &TShape::StaticClass(),
            &TBevel::StaticClass(), &TStaticText::StaticClass(), &TPaintBox::StaticClass(),
            &TDCFormFill::StaticClass(),
            // common controls
            &TPageControl::StaticClass(), &TTabSheet::StaticClass(), &TTreeView::StaticClass(),
            &TProgressBar::StaticClass(), &TTrackBar::StaticClass(), &TStatusBar::StaticClass(),
            // the older controls
            &TTabSet::StaticClass(), &THeader::StaticClass(), &TNotebook::StaticClass(), &TPage::StaticClass(),
            // graphics held in pictures
            &TBitmap::StaticClass(), &TPngImage::StaticClass(), &TJPEGImage::StaticClass(),
            &TPortablePixmap::StaticClass(), &TPicture::StaticClass(), &TFont::StaticClass(),
            &TPen::StaticClass(), &TBrush::StaticClass(),
        };
        for (const TClassInfo *C : Classes)
            RegisterClass(*C);
        return true;
    }();
    (void)Done;
}

extern "C" const bool PlakoraStandardClasses = (AddClassRegistrar(&RegisterStandardClasses), true);
