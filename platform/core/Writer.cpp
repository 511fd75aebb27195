// TWriter: writes components and their published properties as component streams.
#include "Collections.h"
#include "Filer.h"
#include "Properties.h"

#include <cmath>

TWriter::TWriter(TStream &Stream) : FTarget(Stream), FDriver(FBuffer) {}

void TWriter::Flush()
{
    FTarget.WriteBuffer(FBuffer.Memory(), FBuffer.Size());
    FBuffer.Clear();
}

void TWriter::WriteDescendent(TComponent *Root, TComponent *Ancestor)
{
    FRoot = FLookupRoot = Root;
    FRootAncestor = Ancestor;
    FAncestor = Ancestor;
    FDriver.WriteSignature();
    WriteComponent(Root);
    Flush();
}

void TWriter::WriteComponentAlone(TComponent *Component, TComponent *LookupRoot)
{
    FRoot = FLookupRoot = LookupRoot;
    FRootAncestor = nullptr;
    FAncestor = nullptr;
    FDriver.WriteSignature();
    WriteComponent(Component);
    Flush();
}

TComponent *TWriter::FindAncestor(const String &Name) const
{
    if (FAncestorList)
        for (TComponent *C : *FAncestorList)
            if (SameText(C->Name(), Name))
                return C;
    return nullptr;
}

void TWriter::WriteComponent(TComponent *Component)
{
    TPersistent *OldAncestor = FAncestor;
    if (FAncestorList)
        FAncestor = FindAncestor(Component->Name());
    Component->SetStateFlag(csWriting, true);
    try {
        Component->WriteState(*this);
    } catch (...) {
        Component->SetStateFlag(csWriting, false);
        FAncestor = OldAncestor;
        throw;
    }
    Component->SetStateFlag(csWriting, false);
    FAncestor = OldAncestor;
}

void TWriter::WriteData(TComponent *Instance)
{
    const int64_t Start = FBuffer.Position();
    auto *Ancestor = dynamic_cast<TComponent *>(FAncestor);
    uint8_t Flags = 0;
    if (Ancestor)
        Flags |= ffInherited;
    else if (Instance->ComponentState().Contains(csInline))
        Flags |= ffInline;
    // Children of an inherited component keep the ancestor's order unless told otherwise.
    if (FAncestorList) {
        while (FAncestorPos < FAncestorList->size() && FAncestorWritten[FAncestorPos])
            ++FAncestorPos;
        if (FAncestorPos < FAncestorList->size() && (*FAncestorList)[FAncestorPos] != Ancestor)
            Flags |= ffChildPos;
        for (size_t I = 0; I < FAncestorList->size(); ++I)
            if ((*FAncestorList)[I] == Ancestor)
                FAncestorWritten[I] = true;
    }
    FDriver.BeginComponent(Flags, FChildPos, Instance->ClassName(), Instance->Name());
    ++FChildPos;
    const int64_t PropertiesStart = FBuffer.Position();
    WriteProperties(Instance);
    FDriver.WriteListEnd();
    WriteChildren(Instance, Ancestor);
    FDriver.WriteListEnd();
    // An inherited child that differs in nothing is left out.
    if (Instance != FRoot && Flags == ffInherited && FBuffer.Position() == PropertiesStart + 2)
        FBuffer.SetSize(Start);
}

void TWriter::WriteChildren(TComponent *Instance, TComponent *Ancestor)
{
    std::vector<TComponent *> *OldList = FAncestorList;
    std::vector<bool> OldWritten;
    OldWritten.swap(FAncestorWritten);
    const size_t OldPos = FAncestorPos;
    const int OldChildPos = FChildPos;
    std::vector<TComponent *> AncestorChildren;
    FAncestorList = nullptr;
    if (Ancestor) {
        Ancestor->GetChildren([&](TComponent *C) { AncestorChildren.push_back(C); }, FRootAncestor);
        FAncestorList = &AncestorChildren;
        FAncestorWritten.assign(AncestorChildren.size(), false);
    }
    FAncestorPos = 0;
    FChildPos = 0;
    auto Restore = [&] {
        FAncestorList = OldList;
        FAncestorWritten.swap(OldWritten);
        FAncestorPos = OldPos;
        FChildPos = OldChildPos;
    };
    try {
        Instance->GetChildren([this](TComponent *C) { WriteComponent(C); }, FRoot);
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

void TWriter::WriteProperties(TPersistent *Instance)
{
    for (const TPropInfo &P : Instance->ClassInfo().Properties)
        if (P.IsStored(Instance) && (P.Kind == pkClass || P.Writable()))
            WriteProperty(Instance, P);
    Instance->DefineProperties(*this);
}

void TWriter::WritePropName(const String &Name)
{
    FDriver.BeginProperty(FPropPath + Name);
}

// The ancestor's record of the same property, when the ancestor has it.
static const TPropInfo *AncestorProp(TPersistent *Ancestor, const TPropInfo &Prop)
{
    if (!Ancestor)
        return nullptr;
    const TPropInfo *P = Ancestor->ClassInfo().FindProperty(Prop.Name);
    return P && P->Kind == Prop.Kind ? P : nullptr;
}

// Whether a value is written: it differs from the ancestor's (read with Get from the ancestor's
// record of the property) when the ancestor has the property, else when it is not the default.
template <class T, class F>
static bool NeedsWriting(TPersistent *Ancestor, const TPropInfo &Prop, const T &Value, F Get, bool IsDefault)
{
    if (const TPropInfo *A = AncestorProp(Ancestor, Prop))
        return !(Get(*A, Ancestor) == Value);
    return !IsDefault;
}

void TWriter::WriteProperty(TPersistent *Instance, const TPropInfo &Prop)
{
    switch (Prop.Kind) {
    case pkFloat:
        return WriteFloatProp(Instance, Prop);
    case pkString:
        return WriteStringProp(Instance, Prop);
    case pkClass:
        return WriteObjectProp(Instance, Prop);
    case pkComponent:
        return WriteReference(Instance, Prop);
    case pkEvent:
        return WriteEvent(Instance, Prop);
    default:
        return WriteOrdinal(Instance, Prop);
    }
}

void TWriter::WriteOrdinal(TPersistent *Instance, const TPropInfo &Prop)
{
    const int64_t Value = Prop.GetOrd(Instance);
    auto Get = [](const TPropInfo &A, TPersistent *O) { return A.GetOrd(O); };
    if (!NeedsWriting(FAncestor, Prop, Value, Get, Prop.HasDefault && Prop.OrdDefault == Value))
        return;
    WritePropName(Prop.Name);
    switch (Prop.Kind) {
    case pkBoolean:
        return FDriver.WriteBoolean(Value != 0);
    case pkEnumeration:
        return FDriver.WriteIdent(Prop.EnumType->Name(Value));
    case pkSet: {
        std::vector<String> Names;
        for (int I = 0; I < Prop.EnumType->Count() && I < 32; ++I)
            if (Value & (int64_t(1) << I))
                Names.push_back(Prop.EnumType->Names[size_t(I)]);
        return FDriver.WriteSet(Names);
    }
    case pkColor: {
        String Ident;
        if (ColorToIdent(TColor(Value), Ident))
            return FDriver.WriteIdent(Ident);
        return FDriver.WriteInteger(int32_t(Value));
    }
    default: {
        String Ident;
        if (Prop.Idents && Prop.IdentsStreamed && IntToIdent(*Prop.Idents, Value, Ident))
            return FDriver.WriteIdent(Ident);
        return FDriver.WriteInteger(Value);
    }
    }
}

void TWriter::WriteFloatProp(TPersistent *Instance, const TPropInfo &Prop)
{
    const double Value = Prop.GetFloat(Instance);
    auto Get = [](const TPropInfo &A, TPersistent *O) { return A.GetFloat(O); };
    if (!NeedsWriting(FAncestor, Prop, Value, Get, Prop.HasDefault && Prop.FloatDefault == Value))
        return;
    WritePropName(Prop.Name);
    switch (Prop.FloatType) {
    case ftSingle:
        return FDriver.WriteSingle(float(Value));
    case ftCurrency:
        return FDriver.WriteCurrency(std::llround(Value * 10000.0));
    case ftDateTime:
        return FDriver.WriteDate(Value);
    default:
        return FDriver.WriteExtended(Value);
    }
}

void TWriter::WriteStringProp(TPersistent *Instance, const TPropInfo &Prop)
{
    const String Value = Prop.GetString(Instance);
    auto Get = [](const TPropInfo &A, TPersistent *O) { return A.GetString(O); };
    if (!NeedsWriting(FAncestor, Prop, Value, Get, Value.empty()))
        return;
    WritePropName(Prop.Name);
    FDriver.WriteString(Value);
}

String TWriter::CollectionBytes(TCollection *Value)
{
    TMemoryStream Stream;
    TWriter Writer(Stream);
    Writer.FRoot = FRoot;
    Writer.FLookupRoot = FLookupRoot;
    Writer.WriteCollection(Value);
    Writer.Flush();
    return String(reinterpret_cast<const char *>(Stream.Memory()), size_t(Stream.Size()));
}

void TWriter::WriteObjectProp(TPersistent *Instance, const TPropInfo &Prop)
{
    auto *Value = dynamic_cast<TPersistent *>(Prop.GetObject(Instance));
    if (!Value)
        return;
    const TPropInfo *A = AncestorProp(FAncestor, Prop);
    auto *AncestorValue = A ? dynamic_cast<TPersistent *>(A->GetObject(FAncestor)) : nullptr;
    if (auto *Collection = dynamic_cast<TCollection *>(Value)) {
        auto *AncestorCollection = dynamic_cast<TCollection *>(AncestorValue);
        if (AncestorCollection ? CollectionBytes(Collection) == CollectionBytes(AncestorCollection)
                               : Collection->Count() == 0)
            return;
        WritePropName(Prop.Name);
        return WriteCollection(Collection);
    }
    // A sub-object's properties are written under "Name.Property".
    const String OldPath = FPropPath;
    TPersistent *OldAncestor = FAncestor;
    FPropPath += Prop.Name + ".";
    FAncestor = AncestorValue;
    try {
        WriteProperties(Value);
    } catch (...) {
        FPropPath = OldPath;
        FAncestor = OldAncestor;
        throw;
    }
    FPropPath = OldPath;
    FAncestor = OldAncestor;
}

void TWriter::WriteCollection(TCollection *Value)
{
    const String OldPath = FPropPath;
    TPersistent *OldAncestor = FAncestor;
    FPropPath.clear();
    FAncestor = nullptr;
    FDriver.WriteValue(vaCollection);
    try {
        for (int I = 0; I < Value->Count(); ++I) {
            FDriver.WriteListBegin();
            WriteProperties(Value->Items(I));
            FDriver.WriteListEnd();
        }
    } catch (...) {
        FPropPath = OldPath;
        FAncestor = OldAncestor;
        throw;
    }
    FDriver.WriteListEnd();
    FPropPath = OldPath;
    FAncestor = OldAncestor;
}

String TWriter::ReferenceName(TComponent *Component, TComponent *Root) const
{
    if (!Component)
        return String();
    if (Component->Owner() == Root)
        return Component->Name();
    if (Component == Root)
        return "Owner";
    if (Component->Owner() && !Component->Owner()->Name().empty() && !Component->Name().empty())
        return Component->Owner()->Name() + "." + Component->Name();
    return Component->Name();
}

void TWriter::WriteReference(TPersistent *Instance, const TPropInfo &Prop)
{
    auto *Value = dynamic_cast<TComponent *>(Prop.GetObject(Instance));
    const String Name = ReferenceName(Value, FLookupRoot);
    auto Get = [this](const TPropInfo &A, TPersistent *O) {
        return ReferenceName(dynamic_cast<TComponent *>(A.GetObject(O)), FRootAncestor);
    };
    if (!NeedsWriting(FAncestor, Prop, Name, Get, Name.empty()))
        return;
    WritePropName(Prop.Name);
    if (Name.empty())
        FDriver.WriteValue(vaNil);
    else
        FDriver.WriteIdent(Name);
}

// The name of the root's published method an event is bound to, or "" (unassigned, or bound to
// something a stream cannot name).
static String EventMethodName(const TMethod &M, TComponent *Root)
{
    return M.Method && M.Data == Root ? M.Method->Name : String();
}

void TWriter::WriteEvent(TPersistent *Instance, const TPropInfo &Prop)
{
    const String Name = EventMethodName(Prop.GetMethod(Instance), FLookupRoot);
    auto Get = [this](const TPropInfo &A, TPersistent *O) { return EventMethodName(A.GetMethod(O), FRootAncestor); };
    if (!NeedsWriting(FAncestor, Prop, Name, Get, Name.empty()))
        return;
    WritePropName(Prop.Name);
    if (Name.empty())
        FDriver.WriteValue(vaNil);
    else
        FDriver.WriteIdent(Name);
}

void TWriter::DefineProperty(const String &Name, const TReaderProc &, const TWriterProc &WriteData, bool HasData)
{
    if (!HasData || !WriteData)
        return;
    WritePropName(Name);
    WriteData(*this);
}

void TWriter::DefineBinaryProperty(const String &Name, const TStreamProc &, const TStreamProc &WriteData,
                                   bool HasData)
{
    if (!HasData || !WriteData)
        return;
    TMemoryStream Data;
    WriteData(Data);
    WritePropName(Name);
    FDriver.WriteBinary(Data.Memory(), Data.Size());
}

void TComponent::WriteState(TWriter &Writer)
{
    Writer.WriteData(this);
}

// ---- Whole streams ---------------------------------------------------------------------------

int64_t WriteResourceHeader(TStream &Stream, const String &ResName)
{
    if (ResName.empty() || ResName.find('\0') != String::npos)
        throw EWriteError("Invalid resource name");
    Stream.WriteByte(0xFF);
    Stream.WriteWord(10);
    const String Name = UpperCase(ResName);
    Stream.WriteBuffer(Name.c_str(), int64_t(Name.size()) + 1);
    Stream.WriteWord(0x1030);
    const int64_t LengthPosition = Stream.Position();
    Stream.WriteInt32(0);
    return LengthPosition;
}

void FixupResourceHeader(TStream &Stream, int64_t LengthPosition)
{
    const int64_t End = Stream.Position();
    const int64_t Length = End - LengthPosition - 4;
    if (Length > INT32_MAX)
        throw EWriteError("Form resource too large");
    Stream.SetPosition(LengthPosition);
    Stream.WriteInt32(int32_t(Length));
    Stream.SetPosition(End);
}

bool SkipResourceHeader(TStream &Stream)
{
    const int64_t Start = Stream.Position();
    uint8_t Lead[3];
    if (Stream.Remaining() < 2 || Stream.Read(Lead, 2) != 2 || Lead[0] != 0xFF || Lead[1] != 0x0A) {
        Stream.SetPosition(Start);
        return false;
    }
    auto Fail = [&](const String &Message) {
        throw EReadError(Message + " at offset " + IntToStr(Stream.Position()));
    };
    if (Stream.Read(Lead + 2, 1) != 1 || Lead[2] != 0)
        Fail("Invalid resource header");
    // The name up to its zero byte, then the flags and the data length.
    for (uint8_t B = 1; B != 0;)
        if (Stream.Read(&B, 1) != 1)
            Fail("Resource header ends early");
    if (Stream.Remaining() < 6)
        Fail("Resource header ends early");
    Stream.Seek(6, soCurrent);
    return true;
}

void WriteComponentToStream(TStream &Stream, TComponent *Instance, TComponent *Ancestor)
{
    TWriter Writer(Stream);
    Writer.WriteDescendent(Instance, Ancestor);
}

void WriteComponentRes(TStream &Stream, const String &ResName, TComponent *Instance, TComponent *Ancestor)
{
    const int64_t LengthPosition = WriteResourceHeader(Stream, ResName);
    WriteComponentToStream(Stream, Instance, Ancestor);
    FixupResourceHeader(Stream, LengthPosition);
}

TComponent *ReadComponentFromStream(TStream &Stream, TComponent *Instance,
                                    std::function<bool(TReader &, const String &)> OnError)
{
    SkipResourceHeader(Stream);
    TReader Reader(Stream);
    Reader.OnError = std::move(OnError);
    return Reader.ReadRootComponent(Instance);
}
