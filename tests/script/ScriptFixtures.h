// A small banner form for script tests: a label with a font, a shape with a brush, and a log
// object whose Line property collects what a script writes.
#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"

enum TScTestAlignment { taLeftJustify, taRightJustify, taCenter };
PLAKORA_ENUM_NAMES(TScTestAlignment, "taLeftJustify", "taRightJustify", "taCenter")

class TScTestFont : public TPersistent {
    PLAKORA_CLASS(TScTestFont, TPersistent)
public:
    TColor Color = clWindowText;
    int Size = 8;
    String Name = "Arial";
};

class TScTestBrush : public TPersistent {
    PLAKORA_CLASS(TScTestBrush, TPersistent)
public:
    TColor Color = clWhite;
};

class TScTestControl : public TComponent {
    PLAKORA_CLASS(TScTestControl, TComponent)
public:
    explicit TScTestControl(TComponent *AOwner) : TComponent(AOwner) {}
    int Left = 0, Top = 0, Width = 100;
    bool Visible = true;
    double Ratio = 0;
    String Caption;
    TScTestAlignment Alignment = taLeftJustify;
    TScTestFont *Font() { return &FFont; }
    TScTestBrush *Brush() { return &FBrush; }

private:
    TScTestFont FFont;
    TScTestBrush FBrush;
};

class TScTestForm : public TComponent {
    PLAKORA_CLASS(TScTestForm, TComponent)
public:
    explicit TScTestForm(TComponent *AOwner);
    int Width = 468, Height = 60;
    TColor Color = clBtnFace;
    String Caption = "Banner";
};

// Writing Line appends a line to Lines; reading it answers the last one.
class TScTestLog : public TComponent {
    PLAKORA_CLASS(TScTestLog, TComponent)
public:
    explicit TScTestLog(TComponent *AOwner) : TComponent(AOwner) {}
    String Lines;
    String Last;
    const String &Line() const { return Last; }
    void SetLine(const String &Value)
    {
        Last = Value;
        Lines += Value + "\n";
    }
};
