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
    // By name only: a class record is built when a stream or the palette first asks for it.
    static const bool Done = [] {
        RegisterClasses<
            // forms, menus, timers and dialogs
            TForm, TMainMenu, TPopupMenu, TMenuItem, TTimer, TOpenDialog, TSaveDialog, TColorDialog, TFontDialog,
            TImageList,
            // standard
            TLabel, TEdit, TMemo, TButton, TCheckBox, TRadioButton, TListBox, TComboBox, TScrollBar, TGroupBox,
            TRadioGroup, TPanel,
            // additional
            TBitBtn, TSpeedButton, TImage, TShape, TBevel, TStaticText, TPaintBox, TDCFormFill,
            // common controls
            TPageControl, TTabSheet, TTreeView, TProgressBar, TTrackBar, TStatusBar,
            // the older controls
            TTabSet, THeader, TNotebook, TPage,
            // graphics held in pictures
            TBitmap, TPngImage, TJPEGImage, TPortablePixmap, TPicture, TFont, TPen, TBrush>();
        return true;
    }();
    (void)Done;
}

extern "C" const bool PlakoraStandardClasses = (AddClassRegistrar(&RegisterStandardClasses), true);
