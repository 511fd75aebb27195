/*
 * Registers the published properties of the test classes with their defaults, and implements the
 * behaviour the stream tests rely on. TFxComponent owns a font, a string list and an item
 * collection, and copies values into them rather than taking the pointers it is given. It keeps a
 * buddy reference that free notification clears, and defines a "Secret" integer and a binary
 * "Data" property through DefineProperties. It also counts its Loaded calls, while TFxForm offers
 * every owned component as a child in index order.
 */
#include "Fixtures.h"

#include "platform/core/Filer.h"
#include "platform/core/Properties.h"

// The defaults match the field initialisers in the header. Name has none, so it is written
// whatever its value.
PLAKORA_PUBLISH(TFxFont, P)
{
    P.Color("Color", &TFxFont::Color, &TFxFont::Color, clWindowText);
    P.Integer("Size", &TFxFont::Size, &TFxFont::Size, 8);
    P.Set("Style", &TFxFont::Style, &TFxFont::Style, TFxStyles{});
    P.String("Name", &TFxFont::Name, &TFxFont::Name);
}

void TFxFont::Assign(TPersistent *Source)
{
    // All four fields are copied only from another TFxFont; any other source goes to
    // TPersistent::Assign.
    if (auto *F = dynamic_cast<TFxFont *>(Source)) {
        Color = F->Color;
        Size = F->Size;
        Style = F->Style;
        Name = F->Name;
        return;
    }
    TPersistent::Assign(Source);
}

PLAKORA_PUBLISH(TFxItem, P)
{
    P.String("Caption", &TFxItem::Caption, &TFxItem::Caption);
    P.Integer("Width", &TFxItem::Width, &TFxItem::Width, 50);
}

// Lets Cursor be written by name for the values 0 and -21.
static const TIdentMap FxCursors = {{0, "crDefault"}, {-21, "crHandPoint"}};

PLAKORA_PUBLISH(TFxComponent, P)
{
    // Left has no default, so it is written even when 0.
    P.Integer("Left", &TFxComponent::Left, &TFxComponent::Left);
    P.Integer("Count", &TFxComponent::Count, &TFxComponent::Count, 0);
    P.Integer("Big", &TFxComponent::Big, &TFxComponent::Big, 0);
    P.Boolean("Visible", &TFxComponent::Visible, &TFxComponent::Visible, true);
    P.Enum("Shape", &TFxComponent::Shape, &TFxComponent::Shape, fsCircle);
    P.Set("Styles", &TFxComponent::Styles, &TFxComponent::Styles, TFxStyles{});
    P.Float("Ratio", &TFxComponent::Ratio, &TFxComponent::Ratio);
    P.Float("Scale", &TFxComponent::Scale, &TFxComponent::Scale, 0, ftSingle);
    P.Float("Price", &TFxComponent::Price, &TFxComponent::Price, 0, ftCurrency);
    P.Float("When", &TFxComponent::When, &TFxComponent::When, 0, ftDateTime);
    P.String("Caption", &TFxComponent::Caption, &TFxComponent::Caption);
    // Color is written only while IsColorStored holds, that is while ParentColor is false.
    P.Color("Color", &TFxComponent::Color, &TFxComponent::Color, clBtnFace).Stored(&TFxComponent::IsColorStored);
    P.Integer("Cursor", &TFxComponent::Cursor, &TFxComponent::Cursor, 0).Idents(FxCursors);
    P.Boolean("ParentColor", &TFxComponent::ParentColor, &TFxComponent::ParentColor, false);
    // The Font and Lines setters copy through Assign into the objects the component owns, so a
    // streamed value never replaces the pointer.
    P.Object("Font", &TFxComponent::Font, &TFxComponent::SetFont);
    P.Object("Lines", &TFxComponent::Lines, &TFxComponent::SetLines);
    // With no setter, Items is read into the existing collection.
    P.Object("Items", &TFxComponent::Items, nullptr);
    // Buddy is a reference to another component, resolved by name when read.
    P.Component("Buddy", &TFxComponent::Buddy, &TFxComponent::SetBuddy);
    P.Event("OnClick", &TFxComponent::OnClick, &TFxComponent::OnClick);
}

// The collection is owned by this component and makes TFxItem items.
TFxComponent::TFxComponent(TComponent *AOwner)
    : TComponent(AOwner), FFont(new TFxFont), FLines(new TStringList),
      FItems(new TOwnedCollection(this, TFxItem::StaticClass()))
{
}

TFxComponent::~TFxComponent()
{
    delete FItems;
    delete FLines;
    delete FFont;
}

// The free notification moves from the old buddy to the new one, so Notification hears when the
// current buddy is destroyed. Setting the same buddy again removes and re-adds it.
void TFxComponent::SetBuddy(TFxComponent *Value)
{
    if (FBuddy)
        FBuddy->RemoveFreeNotification(this);
    FBuddy = Value;
    if (FBuddy)
        FBuddy->FreeNotification(this);
}

void TFxComponent::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Clears the pointer once the buddy goes away.
    if (Operation == opRemove && AComponent == FBuddy)
        FBuddy = nullptr;
}

void TFxComponent::DefineProperties(TFiler &Filer)
{
    TComponent::DefineProperties(Filer);
    // Secret is written only when it is non-zero.
    Filer.DefineProperty(
        "Secret", [this](TReader &R) { Secret = R.ReadInteger(); }, [this](TWriter &W) { W.WriteInteger(Secret); },
        Secret != 0);
    Filer.DefineBinaryProperty(
        "Data",
        [this](TStream &S) {
            // The stream handed over holds just this property's bytes, so its size is the data's
            // length.
            Data.resize(size_t(S.Size()));
            S.ReadBuffer(Data.data(), S.Size());
            if (!Data.empty() && Data[0] == 0xEE) { // stands for data the owner cannot use
                // Clearing before the throw leaves Data empty after the failed read.
                Data.clear();
                throw EInvalidGraphic("Bad data");
            }
        },
        [this](TStream &S) { S.WriteBuffer(Data.data(), int64_t(Data.size())); }, !Data.empty());
}

void TFxComponent::Loaded()
{
    TComponent::Loaded();
    // Lets tests check how often Loaded runs for one read.
    ++LoadedCalls;
}

PLAKORA_PUBLISH(TFxForm, P)
{
    P.String("Caption", &TFxForm::Caption, &TFxForm::Caption);
    P.Integer("Width", &TFxForm::Width, &TFxForm::Width, 0);
    // Methods are published by name so event references in a stream can be resolved against the
    // form.
    P.Method("ButtonClick", &TFxForm::ButtonClick);
    P.Method("OtherClick", &TFxForm::OtherClick);
    P.Method("KeyPress", &TFxForm::KeyPress);
}

void TFxForm::GetChildren(const TGetChildProc &Proc, TComponent *Root)
{
    // Offers every owned component, in index order, as a child to be written.
    for (int I = 0; I < ComponentCount(); ++I)
        Proc(Components(I));
}
