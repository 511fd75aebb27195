/*
 * Base behaviour of graphics. The transparent and modified flags go through Changed, which marks
 * the graphic modified and fires OnChange. Assign hands the work to the source's AssignTo, files
 * are read and written through the stream methods, and form streams store the image as a "Data"
 * binary property.
 */
#include "Graphics.h"

#include "platform/core/Filer.h"
#include "platform/core/Properties.h"

PLAKORA_PUBLISH(TGraphic, P) {}

void TGraphic::SetTransparent(bool Value)
{
    if (Value != FTransparent) {
        FTransparent = Value;
        Changed();
    }
}

void TGraphic::SetModified(bool Value)
{
    // Setting true reports a change; setting false only clears the flag and fires no event.
    if (Value)
        Changed();
    else
        FModified = false;
}

void TGraphic::Assign(const TGraphic *Source)
{
    // A graphic that knows how to become this class does so (a GIF document into a bitmap).
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(Source);
}

void TGraphic::Assign(TPersistent *Source)
{
    if (Source == nullptr || dynamic_cast<TGraphic *>(Source))
        Assign(static_cast<const TGraphic *>(dynamic_cast<TGraphic *>(Source)));
    else
        TPersistent::Assign(Source);
}

void TGraphic::Draw(TCanvas &Canvas, const TRect &Rect) {}

void TGraphic::LoadFromFile(const String &FileName)
{
    TFileStream Stream(FileName, fmOpenRead);
    LoadFromStream(Stream);
}

void TGraphic::SaveToFile(const String &FileName)
{
    // Encoded in full first: the file is replaced only by a complete picture.
    TMemoryStream Data;
    SaveToStream(Data);
    Data.SaveToFile(FileName);
}

void TGraphic::DefineProperties(TFiler &Filer)
{
    // With an ancestor, Data is written only when the serialized bytes differ, so an identical
    // inherited image is not stored again.
    const bool HasData = Filer.Ancestor() ? DataBytes(this) != DataBytes(dynamic_cast<TGraphic *>(Filer.Ancestor()))
                                          : !Empty();
    Filer.DefineBinaryProperty(
        "Data", [this](TStream &S) { ReadData(S); }, [this](TStream &S) { WriteData(S); }, HasData);
}

String TGraphic::DataBytes(TGraphic *Graphic)
{
    if (!Graphic || Graphic->Empty())
        return {};
    // The comparison works by writing the whole graphic into memory.
    TMemoryStream S;
    Graphic->WriteData(S);
    return String(reinterpret_cast<const char *>(S.Memory()), size_t(S.Size()));
}

void TGraphic::Changed()
{
    FModified = true;
    OnChange(this);
}
