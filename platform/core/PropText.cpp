// Text access to published properties by name, for the inspector, the options file and scripts.
#include "Properties.h"

void PropDetail::OutOfRange(const String &PropName, int64_t Value)
{
    // The message reads like "300 is out of range for property Tag".
    throw EConvertError(IntToStr(Value) + " is out of range for property " + PropName);
}

namespace {

// The path is split at every dot, and empty parts are kept: "Font.Color" gives {"Font","Color"},
// and "A..B" gives {"A","","B"}.
std::vector<std::string_view> SplitPath(std::string_view Path)
{
    std::vector<std::string_view> Parts;
    size_t Start = 0;
    while (true) {
        const size_t Dot = Path.find('.', Start);
        Parts.push_back(Path.substr(Start, Dot == std::string_view::npos ? Dot : Dot - Start));
        if (Dot == std::string_view::npos)
            return Parts;
        Start = Dot + 1;
    }
}

// The component among which references and methods named in text are looked up.
TComponent *LookupRootOf(TObject *Instance)
{
    // A non-component has no root, so references and methods cannot be looked up for it.
    auto *C = dynamic_cast<TComponent *>(Instance);
    if (!C)
        return nullptr;
    return C->Owner() ? C->Owner() : C;
}

String ReferenceText(TComponent *Value, TComponent *Root)
{
    if (!Value)
        return String();
    // A component that is the root, has no owner, or is owned by the root prints its bare name.
    // Any other prints "Owner.Name", e.g. "Form2.Button1".
    if (Value == Root || !Value->Owner() || Value->Owner() == Root)
        return Value->Name();
    return Value->Owner()->Name() + "." + Value->Name();
}

TComponent *FindReference(TComponent *Root, std::string_view Name)
{
    if (!Root)
        return nullptr;
    if (SameText(Name, Root->Name()))
        return Root;
    const size_t Dot = Name.find('.');
    // A prefix naming the root, as in "Form1.Button1", is dropped before FindComponent. Any other
    // qualifier is passed on unchanged.
    if (Dot != std::string_view::npos && SameText(Name.substr(0, Dot), Root->Name()))
        Name.remove_prefix(Dot + 1);
    return Root->FindComponent(Name);
}

} // namespace

TPropTarget ResolvePropPath(TObject *Instance, std::string_view Path)
{
    const std::vector<std::string_view> Parts = SplitPath(Path);
    TPropTarget Target{Instance, nullptr};
    for (size_t I = 0; I < Parts.size(); ++I) {
        if (!Target.Instance)
            throw EPropertyError("Property " + String(Path) + " has no object to read");
        Target.Prop = Target.Instance->ClassInfo().FindProperty(Parts[I]);
        if (!Target.Prop)
            throw EPropertyError("Property " + String(Parts[I]) + " does not exist in " +
                                 Target.Instance->ClassName());
        // Every part but the last must be a class property, and its getter gives the object for
        // the next part. A null sub-object fails on the next loop with "has no object to read".
        if (I + 1 < Parts.size()) {
            if (Target.Prop->Kind != pkClass)
                throw EPropertyError("Property " + Target.Prop->Name + " has no sub-properties");
            Target.Instance = Target.Prop->GetObject(Target.Instance);
        }
    }
    return Target;
}

String SetToText(const TEnumInfo &Enum, uint32_t Bits)
{
    String Result = "[";
    // Bits at or beyond the enumeration's count, or beyond 32, are ignored. Names are joined
    // without spaces: bits 101 give "[fsBold,fsUnderline]".
    for (int I = 0; I < Enum.Count() && I < 32; ++I)
        if (Bits & (uint32_t(1) << I)) {
            if (Result.size() > 1)
                Result += ',';
            Result += Enum.Names[size_t(I)];
        }
    return Result + "]";
}

uint32_t TextToSet(const TEnumInfo &Enum, std::string_view Text)
{
    String T = Trim(Text);
    std::string_view S = T;
    // A text starting with "[" must end with "]", so "[a" and a lone "[" are rejected.
    if (!S.empty() && S.front() == '[') {
        if (S.back() != ']')
            throw EConvertError("'" + String(Text) + "' is not a valid set");
        S = S.substr(1, S.size() - 2);
    }
    uint32_t Bits = 0;
    size_t Start = 0;
    while (Start <= S.size()) {
        size_t Comma = S.find(',', Start);
        if (Comma == std::string_view::npos)
            Comma = S.size();
        const String Name = Trim(S.substr(Start, Comma - Start));
        // An empty piece is allowed only last. "[]" and "a," give sets, while ",a" and "a,,b" are
        // rejected.
        if (!Name.empty()) {
            const int V = Enum.Value(Name);
            // A value of 32 or more cannot fit the 32-bit mask.
            if (V < 0 || V >= 32)
                throw EConvertError("'" + Name + "' is not a value of " + Enum.TypeName);
            Bits |= uint32_t(1) << V;
        } else if (Comma < S.size()) {
            throw EConvertError("'" + String(Text) + "' is not a valid set");
        }
        Start = Comma + 1;
    }
    return Bits;
}

String OrdToText(const TPropInfo &Prop, int64_t Value)
{
    switch (Prop.Kind) {
    case pkBoolean:
    case pkEnumeration: {
        const String Name = Prop.EnumType->Name(Value);
        // An enumeration value that has no name prints as a number.
        return Name.empty() ? IntToStr(Value) : Name;
    }
    case pkSet:
        return SetToText(*Prop.EnumType, uint32_t(Value));
    case pkColor:
        return ColorToString(TColor(Value));
    default: {
        String Ident;
        // An integer with a name in Idents prints that name; otherwise it prints in decimal.
        if (Prop.Idents && IntToIdent(*Prop.Idents, Value, Ident))
            return Ident;
        return IntToStr(Value);
    }
    }
}

int64_t TextToOrd(const TPropInfo &Prop, std::string_view Text)
{
    switch (Prop.Kind) {
    case pkBoolean:
    case pkEnumeration: {
        const int V = Prop.EnumType->Value(Trim(Text));
        if (V < 0)
            throw EConvertError("'" + String(Text) + "' is not a valid value for property " + Prop.Name);
        return V;
    }
    case pkSet:
        return TextToSet(*Prop.EnumType, Text);
    case pkColor:
        return StringToColor(Trim(Text));
    default: {
        int64_t Value;
        // A name from Idents is tried first, and only then is the text parsed as an integer.
        if (Prop.Idents && IdentToInt(*Prop.Idents, Trim(Text), Value))
            return Value;
        return StrToInt64(Text);
    }
    }
}

String GetPropText(TObject *Instance, std::string_view Path)
{
    const TPropTarget T = ResolvePropPath(Instance, Path);
    const TPropInfo &P = *T.Prop;
    switch (P.Kind) {
    case pkFloat:
        return FloatToStr(P.GetFloat(T.Instance));
    case pkString:
        return P.GetString(T.Instance);
    case pkClass: {
        TObject *Value = P.GetObject(T.Instance);
        return Value ? "(" + Value->ClassName() + ")" : String();
    }
    case pkComponent:
        // References are looked up against the root of the original Instance, not of the
        // sub-object that holds the property.
        return ReferenceText(dynamic_cast<TComponent *>(P.GetObject(T.Instance)), LookupRootOf(Instance));
    case pkEvent: {
        const TMethod M = P.GetMethod(T.Instance);
        return M.Method ? M.Method->Name : String();
    }
    default:
        return OrdToText(P, P.GetOrd(T.Instance));
    }
}

void SetPropText(TObject *Instance, std::string_view Path, const String &Text)
{
    const TPropTarget T = ResolvePropPath(Instance, Path);
    const TPropInfo &P = *T.Prop;
    // Sub-object properties are refused even when they are writable. The read-only check runs
    // before any text is parsed.
    if (P.Kind == pkClass)
        throw EPropertyError("Property " + P.Name + " cannot be set from text");
    if (!P.Writable())
        throw EPropertyError("Property " + P.Name + " is read-only");
    // Every conversion happens before the setter runs, so a rejected text changes nothing.
    switch (P.Kind) {
    case pkFloat:
        P.SetFloat(T.Instance, StrToFloat(Text));
        return;
    case pkString:
        P.SetString(T.Instance, Text);
        return;
    case pkComponent: {
        const String Name = Trim(Text);
        TComponent *Value = nullptr;
        // An empty text, or "nil" in any letter case, clears the reference.
        if (!Name.empty() && !SameText(Name, "nil")) {
            Value = FindReference(LookupRootOf(Instance), Name);
            if (!Value)
                throw EConvertError("Component " + Name + " not found for property " + P.Name);
        }
        P.SetObject(T.Instance, Value);
        return;
    }
    case pkEvent: {
        const String Name = Trim(Text);
        TComponent *Root = LookupRootOf(Instance);
        // An empty text clears the event without needing a root.
        if (Name.empty()) {
            P.SetMethod(T.Instance, TMethod{});
            return;
        }
        const TMethodInfo *M = Root ? Root->MethodAddress(Name) : nullptr;
        if (!M)
            throw EPropertyError("Method " + Name + " not found for property " + P.Name);
        // The handler is bound to the root, which becomes the method's data object.
        P.SetMethod(T.Instance, TMethod{Root, M, true});
        return;
    }
    default:
        P.SetOrd(T.Instance, TextToOrd(P, Text));
        return;
    }
}
