// TReader: reads component streams into components through their published properties.
#include "Collections.h"
#include "Filer.h"
#include "Properties.h"

#include <algorithm>
#include <cmath>

// A component reference read by name and kept until the whole stream has been read, so it may name
// a component that appears later in the stream; ResolveFixups later sets Prop on Instance to the
// component found for Name.
struct TReader::TFixup {
    TPersistent *Instance;
    const TPropInfo *Prop;
    String Name;
};

namespace {

// Also accepted for float properties and by ReadFloat, so an integer written for a float property
// still reads.
bool IsIntegerTag(TValueType Tag)
{
    return Tag == vaInt8 || Tag == vaInt16 || Tag == vaInt32 || Tag == vaInt64 || Tag == vaQWord;
}

bool IsFloatTag(TValueType Tag)
{
    return Tag == vaExtended || Tag == vaSingle || Tag == vaDouble || Tag == vaDate || Tag == vaCurrency;
}

bool IsStringTag(TValueType Tag)
{
    return Tag == vaString || Tag == vaLString || Tag == vaUTF8String || Tag == vaWString;
}

// Components, collections and nested sub-objects count towards one bound.
class TNesting {
public:
    // Each read component or collection adds one level, and more than 100 levels is refused. If
    // Driver.Error raises, the destructor of this half-built object never runs, so the count is
    // taken back before the call.
    TNesting(int &Depth, TBinaryObjectReader &Driver) : FDepth(Depth)
    {
        if (++FDepth > 100) {
            --FDepth;
            Driver.Error("Components nested too deeply");
        }
    }
    ~TNesting() { --FDepth; }

private:
    int &FDepth;
};

} // namespace

TReader::TReader(TStream &Stream) : FDriver(Stream) {}

TReader::~TReader() = default;

// An OnError handler that returns true accepts the message, and reading goes on. Otherwise the
// message is raised as EReadError with the stream position appended.
void TReader::Error(const String &Message)
{
    if (OnError && OnError(*this, Message))
        return;
    throw EReadError(Message + " (offset " + IntToStr(FDriver.Position()) + ")");
}

// The offending value is skipped before Error is called. If OnError lets reading go on, the stream
// then stands at the next property instead of in the middle of a value.
void TReader::SkippedValue(const String &Message)
{
    FDriver.SkipValue();
    Error(Message);
}

// For example, an instance path "Form1.Panel1" and the name "Font.Size" give
// "Form1.Panel1.Font.Size". A null instance or an empty path gives the name alone.
String TReader::PropPath(TPersistent *Instance, const String &Name) const
{
    const String Owner = Instance ? Instance->GetNamePath() : String();
    return Owner.empty() ? Name : Owner + "." + Name;
}

// ---- Components ------------------------------------------------------------------------------

TComponent *TReader::ReadRootComponent(TComponent *Root)
{
    FDriver.ReadSignature();
    uint8_t Flags;
    int ChildPos;
    String ClassName, Name;
    FDriver.BeginComponent(Flags, ChildPos, ClassName, Name);
    std::unique_ptr<TComponent> Created;
    // With no root given, one is built from the stream's class name. Created owns it, so it is
    // deleted if reading raises, and it is released only once loading has succeeded.
    if (!Root) {
        const TClassInfo &Class = FindClass(ClassName);
        if (!Class.NewComponent)
            throw EReadError("Class " + ClassName + " is not a component that can be created");
        Created.reset(Class.NewComponent(nullptr));
        Root = Created.get();
    }
    // The root owns the children read at top level, and references and event handlers are looked
    // up against it.
    FRoot = FLookupRoot = FOwner = Root;
    Root->SetStateFlag(csLoading, true);
    Root->SetStateFlag(csReading, true);
    // The list starts with the root, so the root also has its loading state cleared on failure and
    // Loaded called on success.
    FLoaded.assign(1, Root);
    try {
        if (!Root->ComponentState().Contains(csDesigning) && !Name.empty())
            SetComponentName(Root, Name);
        Root->ReadState(*this);
        Root->SetStateFlag(csReading, false);
    } catch (...) {
        // On failure the pending references are dropped and the loading flags cleared before the
        // exception goes on.
        FinishLoading(false);
        throw;
    }
    FinishLoading(true);
    Created.release();
    return Root;
}

// Reads one component stream as a new child of Parent, owned by Root.
TComponent *TReader::ReadComponentInto(TComponent *Root, TComponent *Parent)
{
    FDriver.ReadSignature();
    FRoot = FLookupRoot = FOwner = Root;
    FParent = Parent;
    FLoaded.clear();
    // The component goes inside Parent: in the root's stream it nests as deep as there, and must
    // not go deeper than the root's stream can be read back.
    const int Depth = FDepth;
    // The depth starts as deep as Parent sits under Root. For example, Parent == Root gives 1, and
    // a panel directly on Root gives 2. ReadComponent's TNesting then adds the component's own
    // level. The caller's depth is restored on both paths.
    FDepth = 1;
    for (TComponent *P = Parent; P && P != Root; P = P->GetParentComponent())
        ++FDepth;
    TComponent *Result = nullptr;
    try {
        Result = ReadComponent(nullptr);
    } catch (...) {
        FDepth = Depth;
        FinishLoading(false);
        throw;
    }
    FDepth = Depth;
    FinishLoading(true);
    return Result;
}

// Resolves the references, then tells every component read that loading is over; after a
// failure it only clears the loading state.
void TReader::FinishLoading(bool Succeeded)
{
    // Taking the list out leaves FLoaded empty for the next read, whether this one succeeded or
    // not.
    std::vector<TComponent *> Loaded;
    Loaded.swap(FLoaded);
    if (!Succeeded) {
        FFixups.clear();
        for (TComponent *C : Loaded) {
            C->SetStateFlag(csLoading, false);
            C->SetStateFlag(csReading, false);
        }
        return;
    }
    // References are set before any Loaded call, so each component sees its references already
    // filled in.
    ResolveFixups();
    for (TComponent *C : Loaded)
        C->Loaded();
}

// A name that SetName refuses is reported through FDriver.Error, not through the OnError path of
// Error.
void TReader::SetComponentName(TComponent *Component, const String &Name)
{
    try {
        Component->SetName(Name);
    } catch (const EComponentError &E) {
        FDriver.Error(E.Message());
    }
}

// Returns nullptr for an unknown class or one with no constructor. OnSetName may change the name
// before it is applied, and the new child is deleted if naming raises.
TComponent *TReader::CreateChild(const String &ClassName, const String &Name)
{
    const TClassInfo *Class = GetClass(ClassName);
    if (!Class || !Class->NewComponent)
        return nullptr;
    TComponent *Child = Class->NewComponent(FOwner);
    Child->SetStateFlag(csLoading, true);
    try {
        String NewName = Name;
        if (OnSetName)
            OnSetName(*this, Child, NewName);
        SetComponentName(Child, NewName);
    } catch (...) {
        delete Child;
        throw;
    }
    return Child;
}

// There are three cases: the Component given by the caller, an inherited component found by name
// in the current owner, or a new one created from the class name.
TComponent *TReader::ReadComponent(TComponent *Component)
{
    TNesting Nesting(FDepth, FDriver);
    uint8_t Flags;
    int ChildPos;
    String ClassName, Name;
    FDriver.BeginComponent(Flags, ChildPos, ClassName, Name);
    TComponent *Result = Component;
    if (!Result && (Flags & ffInherited)) {
        Result = FOwner ? FOwner->FindComponent(Name) : nullptr;
        // The component's whole stream is skipped first. If OnError accepts the message, nullptr
        // is returned and the siblings are still read.
        if (!Result) {
            FDriver.SkipComponent(false);
            Error("Ancestor for '" + Name + "' not found");
            return nullptr;
        }
    } else if (!Result) {
        Result = CreateChild(ClassName, Name);
        if (!Result) {
            FDriver.SkipComponent(false);
            // Raised as EClassNotFound, not EReadError, so ReadPropValue passes it on unchanged.
            const String Message = "Class " + ClassName + " not found";
            if (OnError && OnError(*this, Message))
                return nullptr;
            throw EClassNotFound(Message);
        }
        if (FParent && Result->HasParent())
            Result->SetParentComponent(FParent);
    }
    Result->SetStateFlag(csLoading, true);
    if (Flags & ffInline)
        Result->SetInline(true);
    // Each component is listed once, so FinishLoading handles it once even if it is read again.
    if (std::find(FLoaded.begin(), FLoaded.end(), Result) == FLoaded.end())
        FLoaded.push_back(Result);
    Result->ReadState(*this);
    // The child order is applied after the component's own state has been read.
    if ((Flags & ffChildPos) && FParent)
        FParent->SetChildOrder(Result, ChildPos);
    return Result;
}

// Reads two lists: first this instance's properties, then its child components, each closed by a
// list end. Children are owned by the instance's child owner, or by the root if it has none.
void TReader::ReadData(TComponent *Instance)
{
    while (!EndOfList())
        ReadProperty(Instance);
    ReadListEnd();
    // The outer owner and parent are restored on both paths, so the siblings read after this
    // component get them back.
    TComponent *OldOwner = FOwner, *OldParent = FParent;
    FParent = Instance->GetChildParent();
    FOwner = Instance->GetChildOwner();
    if (!FOwner)
        FOwner = FRoot;
    try {
        while (!EndOfList())
            ReadComponent(nullptr);
        ReadListEnd();
    } catch (...) {
        FOwner = OldOwner;
        FParent = OldParent;
        throw;
    }
    FOwner = OldOwner;
    FParent = OldParent;
}

// ---- Properties ------------------------------------------------------------------------------

void TReader::ReadProperty(TPersistent *Instance)
{
    // A dotted name walks through object properties. For "Font.Style", "Font" must be a class
    // property whose object is a TPersistent, and "Style" is then looked up on that object.
    const String FullName = FDriver.BeginProperty();
    TPersistent *Target = Instance;
    size_t Start = 0;
    for (size_t Dot; (Dot = FullName.find('.', Start)) != String::npos; Start = Dot + 1) {
        const TPropInfo *P = Target->ClassInfo().FindProperty(FullName.substr(Start, Dot - Start));
        TPersistent *Sub = P && P->Kind == pkClass ? dynamic_cast<TPersistent *>(P->GetObject(Target)) : nullptr;
        if (!Sub)
            return SkippedValue("Error reading " + PropPath(Instance, FullName) + ": property does not exist");
        Target = Sub;
    }
    const String Name = FullName.substr(Start);
    if (const TPropInfo *P = Target->ClassInfo().FindProperty(Name)) {
        ReadPropValue(Target, *P);
        return;
    }
    // For a name that is not published, the pending name is handed to DefineProperties. A matching
    // DefineProperty or DefineBinaryProperty clears it and reads the value. A name still left
    // means nothing took it, so the value is skipped.
    FPropName = Name;
    FPropFullPath = PropPath(Instance, FullName);
    Target->DefineProperties(*this);
    if (!FPropName.empty()) {
        FPropName.clear();
        SkippedValue("Error reading " + PropPath(Instance, FullName) + ": property does not exist");
    }
}

void TReader::ReadPropValue(TPersistent *Instance, const TPropInfo &Prop)
{
    // Class properties are filled in place, so they need no setter.
    if (Prop.Kind != pkClass && !Prop.Writable())
        return SkippedValue("Property " + PropPath(Instance, Prop.Name) + " is read-only");
    // The tag is only peeked here. A tag that does not fit the property kind breaks out of the
    // switch to the skip at the end.
    const TValueType Tag = NextValue();
    try {
        switch (Prop.Kind) {
        case pkFloat:
            if (!IsFloatTag(Tag) && !IsIntegerTag(Tag))
                break;
            Prop.SetFloat(Instance, ReadFloat());
            return;
        case pkString:
            if (!IsStringTag(Tag))
                break;
            Prop.SetString(Instance, ReadString());
            return;
        case pkClass:
            return ReadObjectValue(Instance, Prop);
        case pkComponent:
            return ReadReference(Instance, Prop);
        case pkEvent:
            return ReadEvent(Instance, Prop);
        default:
            return ReadOrdinal(Instance, Prop);
        }
    } catch (const EReadError &) {
        throw;
    } catch (const EClassNotFound &) {
        throw;
    } catch (const Exception &E) {
        const String Message = "Error reading " + PropPath(Instance, Prop.Name) + ": " + E.Message();
        // A collection may have failed half way through its items: reading cannot go on.
        if (Prop.Kind == pkClass)
            FDriver.Error(Message);
        // Otherwise a setter refused a value already read, and the stream is still in step.
        return Error(Message);
    }
    SkippedValue("Invalid value for property " + PropPath(Instance, Prop.Name));
}

void TReader::ReadOrdinal(TPersistent *Instance, const TPropInfo &Prop)
{
    const TValueType Tag = FDriver.ReadValue();
    bool Valid = true;
    int64_t Value = 0;
    // A colour stored as an unsigned 32-bit value is brought into int32 range. For example,
    // 4294967295 becomes -1.
    if (IsIntegerTag(Tag) && (Prop.Kind == pkInteger || Prop.Kind == pkColor)) {
        Value = FDriver.ReadIntegerValue(Tag);
        if (Prop.Kind == pkColor && Value >= int64_t(INT32_MIN) && Value <= int64_t(UINT32_MAX))
            Value = int32_t(uint32_t(Value));
    } else if ((Tag == vaFalse || Tag == vaTrue) && Prop.Kind == pkBoolean) {
        Value = Tag == vaTrue;
    } else if (Tag == vaIdent && (Prop.Kind == pkEnumeration || Prop.Kind == pkColor || Prop.Idents)) {
        const String Ident = FDriver.ReadStr();
        TColor Color = 0;
        if (Prop.Kind == pkColor) {
            Valid = IdentToColor(Ident, Color);
            Value = Color;
        } else if (Prop.Idents) {
            Valid = IdentToInt(*Prop.Idents, Ident, Value);
        } else {
            Value = Prop.EnumType->Value(Ident);
            Valid = Value >= 0;
        }
    } else if (Tag == vaSet && Prop.Kind == pkSet) {
        for (const String &Name : FDriver.ReadSetValue()) {
            const int V = Prop.EnumType->Value(Name);
            Valid = Valid && V >= 0 && V < 32;
            if (Valid)
                Value |= int64_t(1) << V;
        }
    } else {
        // Steps back over the one-byte tag just read, so SkippedValue skips the whole value, tag
        // included.
        FDriver.Stream().Seek(-1, soCurrent);
        return SkippedValue("Invalid value for property " + PropPath(Instance, Prop.Name));
    }
    // The value has already been consumed here, so Error is called without a skip.
    if (!Valid)
        return Error("Invalid value for property " + PropPath(Instance, Prop.Name));
    Prop.SetOrd(Instance, Value);
}

// Only a collection can be loaded from the stream. A nil value leaves the object as it is.
void TReader::ReadObjectValue(TPersistent *Instance, const TPropInfo &Prop)
{
    auto *Collection = dynamic_cast<TCollection *>(Prop.GetObject(Instance));
    const TValueType Tag = NextValue();
    if (Tag == vaCollection && Collection) {
        FDriver.ReadValue();
        return ReadCollection(Collection);
    }
    if (Tag == vaNil) {
        FDriver.ReadValue();
        return;
    }
    SkippedValue("Invalid value for property " + PropPath(Instance, Prop.Name));
}

// The collection is cleared and then rebuilt item by item, each item being a property list.
// EndUpdate is called on both paths, so the update count stays paired.
void TReader::ReadCollection(TCollection *Collection)
{
    TNesting Nesting(FDepth, FDriver);
    Collection->BeginUpdate();
    try {
        Collection->Clear();
        while (!EndOfList()) {
            if (const TValueType Tag = NextValue(); IsIntegerTag(Tag))
                FDriver.SkipValue(); // the item's index, not needed to rebuild the list
            ReadListBegin();
            TCollectionItem *Item = Collection->Add();
            while (!EndOfList())
                ReadProperty(Item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        Collection->EndUpdate();
        throw;
    }
    Collection->EndUpdate();
}

// Nil is set at once. A name becomes a fixup, because the component it names may not have been
// read yet.
void TReader::ReadReference(TPersistent *Instance, const TPropInfo &Prop)
{
    const TValueType Tag = NextValue();
    if (Tag == vaNil) {
        FDriver.ReadValue();
        Prop.SetObject(Instance, nullptr);
    } else if (Tag == vaIdent) {
        FDriver.ReadValue();
        FFixups.push_back(TFixup{Instance, &Prop, FDriver.ReadStr()});
    } else {
        SkippedValue("Invalid value for property " + PropPath(Instance, Prop.Name));
    }
}

// The handler is looked up among the lookup root's methods. A nil value clears the event.
void TReader::ReadEvent(TPersistent *Instance, const TPropInfo &Prop)
{
    const TValueType Tag = NextValue();
    if (Tag == vaNil) {
        FDriver.ReadValue();
        Prop.SetMethod(Instance, TMethod{});
        return;
    }
    if (Tag != vaIdent)
        return SkippedValue("Invalid value for property " + PropPath(Instance, Prop.Name));
    FDriver.ReadValue();
    const String Name = FDriver.ReadStr();
    const TMethodInfo *M = FLookupRoot ? FLookupRoot->MethodAddress(Name) : nullptr;
    if (!M)
        return Error("Method " + Name + " not found for property " + PropPath(Instance, Prop.Name));
    Prop.SetMethod(Instance, TMethod{FLookupRoot, M, true});
}

// Names are compared without regard to case. "Owner" or the root's own name gives the root, and a
// plain name gives a component of the root. "Root.Child" works only when the prefix is the root's
// name; any other dotted name gives nullptr.
TComponent *TReader::FindReference(const String &Name) const
{
    if (!FLookupRoot)
        return nullptr;
    if (SameText(Name, "Owner") || SameText(Name, FLookupRoot->Name()))
        return FLookupRoot;
    const size_t Dot = Name.find('.');
    if (Dot == String::npos)
        return FLookupRoot->FindComponent(Name);
    if (SameText(Name.substr(0, Dot), FLookupRoot->Name()))
        return FLookupRoot->FindComponent(Name.substr(Dot + 1));
    return nullptr;
}

void TReader::ResolveFixups()
{
    std::vector<TFixup> Fixups;
    // The fixups are taken out first, so FFixups is left empty even when Error raises partway
    // through and the remaining references stay unset.
    Fixups.swap(FFixups);
    for (const TFixup &F : Fixups) {
        TComponent *Target = FindReference(F.Name);
        if (!Target) {
            Error("Unresolved reference to " + F.Name + " in property " + PropPath(F.Instance, F.Prop->Name));
            continue;
        }
        try {
            F.Prop->SetObject(F.Instance, Target);
        } catch (const EPropertyError &E) {
            Error("Error reading " + PropPath(F.Instance, F.Prop->Name) + ": " + E.Message());
        }
    }
}

// ---- Values for DefineProperties -------------------------------------------------------------

int64_t TReader::ReadInt64()
{
    // Used by DefineProperties readers. A tag of the wrong type goes to FDriver.Error, since the
    // value's layout is then unknown.
    const TValueType Tag = FDriver.ReadValue();
    if (!IsIntegerTag(Tag))
        FDriver.Error("Integer expected");
    return FDriver.ReadIntegerValue(Tag);
}

int32_t TReader::ReadInteger()
{
    const int64_t Value = ReadInt64();
    // For example, 3000000000 reads as an int64 but is refused here.
    if (Value < INT32_MIN || Value > INT32_MAX)
        FDriver.Error("Integer out of range");
    return int32_t(Value);
}

bool TReader::ReadBoolean()
{
    const TValueType Tag = FDriver.ReadValue();
    if (Tag != vaFalse && Tag != vaTrue)
        FDriver.Error("Boolean expected");
    return Tag == vaTrue;
}

// Wide and UTF-8 strings are converted through UTF-16 into the ANSI String type.
String TReader::ReadString()
{
    const TValueType Tag = FDriver.ReadValue();
    if (Tag == vaWString)
        return Utf16ToAnsi(FDriver.ReadWideStringValue());
    if (Tag == vaUTF8String)
        return Utf16ToAnsi(Utf8ToUtf16(FDriver.ReadStringValue(Tag)));
    if (Tag != vaString && Tag != vaLString)
        FDriver.Error("String expected");
    return FDriver.ReadStringValue(Tag);
}

// The keyword tags are returned under their spelled names, so callers see every one of them as
// text.
String TReader::ReadIdent()
{
    switch (FDriver.ReadValue()) {
    case vaIdent: return FDriver.ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: FDriver.Error("Identifier expected");
    }
}

double TReader::ReadFloat()
{
    const TValueType Tag = FDriver.ReadValue();
    if (IsIntegerTag(Tag))
        return double(FDriver.ReadIntegerValue(Tag));
    // Currency is a fixed-point integer scaled by 10000. For example, 12345 reads as 1.2345.
    if (Tag == vaCurrency)
        return double(FDriver.ReadCurrencyValue()) / 10000.0;
    if (!IsFloatTag(Tag))
        FDriver.Error("Float expected");
    return double(FDriver.ReadFloatValue(Tag));
}

void TReader::DefineProperty(const String &Name, const TReaderProc &ReadData, const TWriterProc &,
                             bool)
{
    // Only a definition whose name matches the pending one reads, and ReadData must be set.
    // Clearing the name first tells ReadProperty the value was taken and makes later definitions
    // of the same name do nothing.
    if (FPropName.empty() || !ReadData || !SameText(Name, FPropName))
        return;
    FPropName.clear();
    try {
        ReadData(*this);
    } catch (const EReadError &) {
        throw;
    } catch (const Exception &E) {
        // The value may be half read, so reading cannot go on.
        FDriver.Error("Error reading " + FPropFullPath + ": " + E.Message());
    }
}

void TReader::DefineBinaryProperty(const String &Name, const TStreamProc &ReadData, const TStreamProc &, bool)
{
    if (FPropName.empty() || !ReadData || !SameText(Name, FPropName))
        return;
    FPropName.clear();
    // The flagged value is skipped here, so the stream stays in step.
    if (NextValue() != vaBinary)
        return SkippedValue("Invalid value for property " + Name);
    FDriver.ReadValue();
    // The whole payload is read into memory before ReadData sees it as a stream of its own.
    const std::vector<uint8_t> Data = FDriver.ReadBinaryValue();
    TBytesStream Stream(Data.data(), int64_t(Data.size()));
    try {
        ReadData(Stream);
    } catch (const Exception &E) {
        // The whole value was read, so the stream is still in step.
        Error("Error reading " + FPropFullPath + ": " + E.Message());
    }
}

// Reads this component's properties and then its children through ReadData.
void TComponent::ReadState(TReader &Reader)
{
    Reader.ReadData(this);
}
