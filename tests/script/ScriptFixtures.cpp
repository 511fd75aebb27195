/*
 * Registers the published properties of the test font, brush, control, form and log classes,
 * giving each the name a script uses, its reader and writer, and for some a default. The form's
 * constructor names itself BannerForm and creates Label1 at 8,4 with caption Hello and Shape1 at
 * Left 200, which scripts reach by name through the form. The log publishes Line with SetLine as
 * its writer, so each value a script writes is appended to Lines.
 */
#include "ScriptFixtures.h"

#include "platform/core/Properties.h"

PLAKORA_PUBLISH(TScTestFont, P)
{
    P.Color("Color", &TScTestFont::Color, &TScTestFont::Color, clWindowText);
    P.Integer("Size", &TScTestFont::Size, &TScTestFont::Size, 8);
    P.String("Name", &TScTestFont::Name, &TScTestFont::Name);
}

PLAKORA_PUBLISH(TScTestBrush, P)
{
    P.Color("Color", &TScTestBrush::Color, &TScTestBrush::Color, clWhite);
}

PLAKORA_PUBLISH(TScTestControl, P)
{
    P.Integer("Left", &TScTestControl::Left, &TScTestControl::Left);
    P.Integer("Top", &TScTestControl::Top, &TScTestControl::Top);
    P.Integer("Width", &TScTestControl::Width, &TScTestControl::Width);
    P.Boolean("Visible", &TScTestControl::Visible, &TScTestControl::Visible, true);
    P.Float("Ratio", &TScTestControl::Ratio, &TScTestControl::Ratio);
    P.String("Caption", &TScTestControl::Caption, &TScTestControl::Caption);
    P.Enum("Alignment", &TScTestControl::Alignment, &TScTestControl::Alignment, taLeftJustify);
    // Font and Brush pass nullptr where the other entries pass a writer; the control exposes them
    // only through a getter.
    P.Object("Font", &TScTestControl::Font, nullptr);
    P.Object("Brush", &TScTestControl::Brush, nullptr);
}

PLAKORA_PUBLISH(TScTestForm, P)
{
    P.Integer("Width", &TScTestForm::Width, &TScTestForm::Width);
    P.Integer("Height", &TScTestForm::Height, &TScTestForm::Height);
    P.Color("Color", &TScTestForm::Color, &TScTestForm::Color, clBtnFace);
    P.String("Caption", &TScTestForm::Caption, &TScTestForm::Caption);
}

TScTestForm::TScTestForm(TComponent *AOwner) : TComponent(AOwner)
{
    SetName("BannerForm");
    auto *Label = new TScTestControl(this);
    Label->SetName("Label1");
    Label->Left = 8;
    Label->Top = 4;
    Label->Caption = "Hello";
    auto *Shape = new TScTestControl(this);
    Shape->SetName("Shape1");
    Shape->Left = 200;
}

PLAKORA_PUBLISH(TScTestLog, P)
{
    P.String("Line", &TScTestLog::Line, &TScTestLog::SetLine);
}
