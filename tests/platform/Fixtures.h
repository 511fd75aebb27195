// Test-only classes with one published property of every kind, for the property table, text
// access and form stream tests.
#pragma once

#include "platform/core/Collections.h"
#include "platform/core/Colors.h"
#include "platform/core/StringList.h"

enum TFxShape { fsCircle, fsSquare, fsTriangle };
PLAKORA_ENUM_NAMES(TFxShape, "fsCircle", "fsSquare", "fsTriangle")
enum TFxStyle { fxBold, fxItalic, fxUnderline };
PLAKORA_ENUM_NAMES(TFxStyle, "fxBold", "fxItalic", "fxUnderline")
using TFxStyles = TSet<TFxStyle>;

// A sub-object, streamed under dotted names.
class TFxFont : public TPersistent {
    PLAKORA_CLASS(TFxFont, TPersistent)
public:
    TColor Color = clWindowText;
    int Size = 8;
    TFxStyles Style;
    String Name = "Arial";
    void Assign(TPersistent *Source) override;
};

class TFxItem : public TCollectionItem {
    PLAKORA_CLASS(TFxItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    String Caption;
    int Width = 50;
};

class TFxComponent : public TComponent {
    PLAKORA_CLASS(TFxComponent, TComponent)
public:
    explicit TFxComponent(TComponent *AOwner);
    ~TFxComponent() override;

    int Left = 0;          // no default: always stored
    int Count = 0;         // default 0
    int64_t Big = 0;
    bool Visible = true;   // default True
    TFxShape Shape = fsCircle;
    TFxStyles Styles;
    double Ratio = 0;
    float Scale = 0;
    double Price = 0;      // currency
    double When = 0;       // date
    String Caption;
    TColor Color = clBtnFace;
    int Cursor = 0;        // named values crDefault, crHandPoint
    TFxFont *Font() const { return FFont; }
    void SetFont(TFxFont *Value) { FFont->Assign(Value); }
    TStringList *Lines() const { return FLines; }
    void SetLines(TStringList *Value) { FLines->Assign(Value); }
    TOwnedCollection *Items() const { return FItems; }
    TFxComponent *Buddy() const { return FBuddy; }
    void SetBuddy(TFxComponent *Value);
    TNotifyEvent OnClick;
    // Custom data through DefineProperties.
    std::vector<uint8_t> Data;
    int Secret = 0;
    bool ParentColor = false;  // Color is stored only when ParentColor is false

    void Notification(TComponent *AComponent, TOperation Operation) override;
    void DefineProperties(TFiler &Filer) override;
    void Loaded() override;
    int LoadedCalls = 0;

private:
    bool IsColorStored() const { return !ParentColor; }
    TFxFont *FFont;
    TStringList *FLines;
    TOwnedCollection *FItems;
    TFxComponent *FBuddy = nullptr;
};

// A root that writes its owned components as children and has published methods.
class TFxForm : public TComponent {
    PLAKORA_CLASS(TFxForm, TComponent)
public:
    explicit TFxForm(TComponent *AOwner) : TComponent(AOwner) {}
    String Caption;
    int Width = 0;
    void GetChildren(const TGetChildProc &Proc, TComponent *Root) override;
    void SetChildOrder(TComponent *Child, int Order) override { Child->SetComponentIndex(Order); }
    void ButtonClick(TObject *Sender) { ++Clicks; LastSender = Sender; }
    void OtherClick(TObject *Sender) { Clicks += 10; }
    void KeyPress(TObject *Sender, char &Key) {}
    int Clicks = 0;
    TObject *LastSender = nullptr;
};
