// The inspector's rows and edits over the published property tables.
#include "InspectorModel.h"

#include "DesignEditors.h"
#include "PropEditor.h"

#include "platform/graphics/GraphicsTools.h"
#include "platform/graphics/Picture.h"
#include "platform/core/StringList.h"

#include <algorithm>

namespace {

// Sub-objects inside sub-objects are expanded this deep at most (a reference cycle stops here).
constexpr int MaxDepth = 8;

// Two properties match when kind, enumeration type and class agree. Events must also have equal
// signatures, and a missing signature never matches.
bool SameType(const TPropInfo &A, const TPropInfo &B)
{
    if (A.Kind != B.Kind || A.EnumType != B.EnumType || A.PropClass != B.PropClass)
        return false;
    if (A.Kind == pkEvent)
        return A.EventSignature && B.EventSignature && *A.EventSignature == *B.EventSignature;
    return true;
}

TObject *SubObjectOf(TObject *Object, std::string_view Path)
{
    // Null when the property at Path is not an object property or has no instance to read from.
    const TPropTarget T = ResolvePropPath(Object, Path);
    return T.Prop->Kind == pkClass && T.Instance ? T.Prop->GetObject(T.Instance) : nullptr;
}

// The property editor of the sub-object at Path of Object, and that sub-object (may be null).
const TPropertyEditor *EditorAt(TObject *Object, std::string_view Path, TObject *&Sub)
{
    const TPropTarget T = ResolvePropPath(Object, Path);
    Sub = T.Prop->Kind == pkClass && T.Instance ? T.Prop->GetObject(T.Instance) : nullptr;
    // No instance means no editor. Otherwise the registered editor is looked up for the instance,
    // the property and its current sub-object.
    return T.Instance ? FindPropertyEditor(*T.Instance, *T.Prop, Sub) : nullptr;
}

TInspectorEditor ClassEditor(TObject *Object, const TPropInfo &Prop, const String &Path)
{
    // Fonts, pictures, graphics and string lists are recognised by class first. A registered
    // property editor is only consulted for other classes.
    const TClassInfo &Class = Prop.PropClass();
    if (Class.InheritsFrom(TFont::StaticClass()))
        return ieFont;
    if (Class.InheritsFrom(TPicture::StaticClass()) || Class.InheritsFrom(TGraphic::StaticClass()))
        return iePicture;
    if (Class.InheritsFrom(TStrings::StaticClass()))
        return ieStrings;
    TObject *Sub = nullptr;
    // The editor is looked for on the first object only.
    if (EditorAt(Object, Path, Sub))
        return ieDialog;
    return ieObject;
}

// A picture or graphic as the inspector names it: the graphic's class, or "(None)".
String PictureText(TObject *Object, std::string_view Path)
{
    // A picture is named by its graphic. A missing or empty graphic reads "(None)", and anything
    // else reads "(" + class name + ")".
    TObject *Sub = SubObjectOf(Object, Path);
    const TGraphic *Graphic = dynamic_cast<TGraphic *>(Sub);
    if (auto *Picture = dynamic_cast<TPicture *>(Sub))
        Graphic = Picture->Graphic();
    if (!Graphic || Graphic->Empty())
        return "(None)";
    return "(" + Graphic->ClassName() + ")";
}

} // namespace

String SetPathOf(const TInspectorRow &Row)
{
    // An element row's path is the set's path, ".", then the element name. "Font.Style.fsBold"
    // with name "fsBold" gives 17 - 6 - 1 = 10 characters, "Font.Style".
    if (Row.SetElement < 0)
        return Row.Path;
    return Row.Path.substr(0, Row.Path.size() - Row.Name.size() - 1);
}

void TInspectorModel::SetObjects(const std::vector<TPersistent *> &List)
{
    // Nulls and repeats are dropped, and first-seen order is kept.
    FObjects.clear();
    for (TPersistent *O : List)
        if (O && std::find(FObjects.begin(), FObjects.end(), O) == FObjects.end())
            FObjects.push_back(O);
    Rebuild();
}

void TInspectorModel::Forget(TPersistent *Object)
{
    const auto It = std::find(FObjects.begin(), FObjects.end(), Object);
    // Forgetting an object that is not inspected leaves the rows alone.
    if (It == FObjects.end())
        return;
    FObjects.erase(It);
    Rebuild();
}

void TInspectorModel::SetHideEvents(bool Value)
{
    FHideEvents = Value;
    Rebuild();
}

int TInspectorModel::FindRow(std::string_view Path) const
{
    // Paths compare without regard to case, and the first match wins.
    for (size_t I = 0; I < FRows.size(); ++I)
        if (SameText(FRows[I].Path, Path))
            return int(I);
    return -1;
}

void TInspectorModel::SetExpanded(int Row, bool Value)
{
    const TInspectorRow &R = RowAt(Row);
    // Expansion is remembered by path in FExpanded, so it survives rebuilds and a new selection.
    // An unchanged state does nothing.
    if (!R.Expandable || R.Expanded == Value)
        return;
    if (Value)
        FExpanded.insert(R.Path);
    else
        FExpanded.erase(R.Path);
    Rebuild();
}

const TInspectorRow &TInspectorModel::RowAt(int Row) const
{
    if (Row < 0 || Row >= RowCount())
        throw EListError("Inspector row " + IntToStr(Row) + " out of range");
    return FRows[size_t(Row)];
}

void TInspectorModel::Rebuild()
{
    FRows.clear();
    // With nothing inspected there are no rows.
    if (!FObjects.empty())
        AddRows(std::vector<TObject *>(FObjects.begin(), FObjects.end()), String(), 0);
}

// The properties every object of Level has, sorted by name; expanded rows are followed by theirs.
void TInspectorModel::AddRows(const std::vector<TObject *> &Level, const String &Prefix, int Depth)
{
    std::vector<const TPropInfo *> Props;
    // Candidates come from the first object's class. Each is kept only when every other object has
    // a property of that name and type.
    for (const TPropInfo &P : Level.front()->ClassInfo().Properties) {
        // When several objects are inspected, the top-level Name is left out.
        if ((P.Kind == pkEvent && FHideEvents) || (Depth == 0 && FObjects.size() > 1 && SameText(P.Name, "Name")))
            continue;
        const bool Common = std::all_of(Level.begin() + 1, Level.end(), [&](TObject *O) {
            const TPropInfo *Q = O->ClassInfo().FindProperty(P.Name);
            return Q && SameType(P, *Q);
        });
        if (Common)
            Props.push_back(&P);
    }
    // Rows are sorted by name without regard to case.
    std::sort(Props.begin(), Props.end(),
              [](const TPropInfo *A, const TPropInfo *B) { return CompareText(A->Name, B->Name) < 0; });
    for (const TPropInfo *P : Props) {
        TInspectorRow R;
        R.Path = Prefix + P->Name;
        R.Name = P->Name;
        R.Depth = Depth;
        R.Kind = P->Kind;
        // A class property gets its class editor even when read-only. After that the order is
        // read-only, colour, then a list when the first object's property has value names, else
        // text.
        if (P->Kind == pkClass)
            R.Editor = ClassEditor(FObjects.front(), *P, R.Path);
        else if (!P->Writable())
            R.Editor = ieReadOnly;
        else if (P->Kind == pkColor)
            R.Editor = ieColor;
        else
            R.Editor = PropValueNames(FObjects.front(), R.Path).empty() ? ieText : ieList;
        std::vector<TObject *> Sub;
        // Only font and plain object rows expand into their properties. If any object lacks the
        // sub-object, the row does not expand.
        if (P->Kind == pkClass && (R.Editor == ieFont || R.Editor == ieObject)) {
            for (TObject *O : Level) {
                TObject *S = P->GetObject(O);
                if (!S) {
                    Sub.clear();
                    break;
                }
                Sub.push_back(S);
            }
            // The row is expandable only when the first sub-object's class has properties.
            R.Expandable = !Sub.empty() && !Sub.front()->ClassInfo().Properties.empty();
        } else if (P->Kind == pkSet && P->Writable()) {
            R.Expandable = true;
        }
        // Depth + 1 < 8 allows expansion only up to depth 6, so rows reach depth 7 at most.
        R.Expandable = R.Expandable && Depth + 1 < MaxDepth;
        R.Expanded = R.Expandable && FExpanded.count(R.Path) > 0;
        FRows.push_back(R);
        // Child rows follow their parent row directly, built by recursion.
        if (R.Expanded && P->Kind == pkSet)
            AddSetRows(*P, R.Path, Depth + 1);
        else if (R.Expanded)
            AddRows(Sub, R.Path + ".", Depth + 1);
    }
}

// A set shows one True/False row per element.
void TInspectorModel::AddSetRows(const TPropInfo &Prop, const String &Path, int Depth)
{
    // At most 32 elements are listed, one per bit of the 32-bit value used below.
    for (int I = 0; I < Prop.EnumType->Count() && I < 32; ++I) {
        TInspectorRow R;
        R.Name = Prop.EnumType->Names[size_t(I)];
        R.Path = Path + "." + R.Name;
        R.Depth = Depth;
        R.Kind = pkBoolean;
        R.Editor = ieList;
        R.SetElement = I;
        FRows.push_back(R);
    }
}

String TInspectorModel::TextOf(TObject *Object, const TInspectorRow &R) const
{
    if (R.SetElement >= 0) {
        const TPropTarget T = ResolvePropPath(Object, SetPathOf(R));
        // The element's bit of the set's ordinal value gives the row's True or False.
        return (T.Prop->GetOrd(T.Instance) >> R.SetElement) & 1 ? "True" : "False";
    }
    if (R.Editor == iePicture)
        return PictureText(Object, R.Path);
    if (R.Editor == ieDialog) {
        TObject *Sub = nullptr;
        const TPropertyEditor *E = EditorAt(Object, R.Path, Sub);
        // The editor's ValueText names the sub-object. The text is empty when there is no editor
        // or no ValueText.
        return E && E->ValueText ? E->ValueText(dynamic_cast<TPersistent *>(Sub)) : String();
    }
    return GetPropText(Object, R.Path);
}

String TInspectorModel::ValueText(int Row) const
{
    const TInspectorRow &R = RowAt(Row);
    try {
        // A difference between objects, or any read that throws, gives empty text, so mixed values
        // show blank.
        const String First = TextOf(FObjects.front(), R);
        for (size_t I = 1; I < FObjects.size(); ++I)
            if (TextOf(FObjects[I], R) != First)
                return String();
        return First;
    } catch (const Exception &) {
        return String();
    }
}

std::vector<String> TInspectorModel::Values(int Row) const
{
    const TInspectorRow &R = RowAt(Row);
    if (R.SetElement >= 0)
        return EnumTypeInfo<bool>().Names;
    return PropValueNames(FObjects.front(), R.Path);
}

TPersistent *TInspectorModel::SubObject(int Row) const
{
    return dynamic_cast<TPersistent *>(SubObjectOf(FObjects.front(), RowAt(Row).Path));
}

const TPropertyEditor *TInspectorModel::PropertyEditor(int Row) const
{
    TObject *Sub = nullptr;
    return EditorAt(FObjects.front(), RowAt(Row).Path, Sub);
}

String TInspectorModel::SetElementText(TObject *Object, const TInspectorRow &R, bool Value) const
{
    const TPropTarget T = ResolvePropPath(Object, SetPathOf(R));
    // Only this element's bit changes, and the whole set is written back as text. For example,
    // bits 0b101 with element 1 on become 0b111, and the other bits of each object stay.
    uint32_t Bits = uint32_t(T.Prop->GetOrd(T.Instance));
    const uint32_t Bit = uint32_t(1) << R.SetElement;
    Bits = Value ? Bits | Bit : Bits & ~Bit;
    return SetToText(*T.Prop->EnumType, Bits);
}

TPropertyChange TInspectorModel::BeginChange(const TInspectorRow &R) const
{
    TPropertyChange C;
    // The change covers every object under the set's path for element rows. Values that cannot be
    // read are recorded as empty.
    C.Objects = FObjects;
    C.Path = SetPathOf(R);
    for (TPersistent *O : FObjects) {
        try {
            C.Before.push_back(GetPropText(O, C.Path));
        } catch (const Exception &) {
            C.Before.push_back(String());
        }
    }
    return C;
}

void TInspectorModel::Changed(TPropertyChange &Change, bool Succeeded)
{
    if (Succeeded) {
        try {
            // After is read from the first object only, and only on success. A failed read clears
            // it.
            Change.After = GetPropText(Change.Objects.front(), Change.Path);
        } catch (const Exception &) {
            Change.After.clear();
        }
    }
    if (OnAfterChange)
        OnAfterChange(Change, Succeeded);
}

void TInspectorModel::SetValue(int Row, const String &Text)
{
    const TInspectorRow R = RowAt(Row);  // a copy: the handlers may rebuild the rows
    if (R.Editor == ieDialog) {
        TObject *Sub = nullptr;
        const TPropertyEditor *E = EditorAt(FObjects.front(), R.Path, Sub);
        // A dialog-editor row with a SetText function and a sub-object takes the text through the
        // editor on each sub-object, as one ApplyToSubObjects change.
        if (E && E->SetText && Sub) {
            ApplyToSubObjects(Row, [&](TPersistent *S) { E->SetText(S, Text); });
            return;
        }
    }
    // Class rows without such an editor refuse text, as read-only rows do.
    if (R.Editor == ieReadOnly || R.Kind == pkClass)
        throw EPropertyError("Property " + R.Path + " cannot be set from text");
    // Only the top-level Name is checked for being blank after trimming.
    if (R.Depth == 0 && SameText(R.Path, "Name") && Trim(Text).empty())
        throw EComponentError("A component must have a name");
    // Each object's new text: a set element changes only its own bit of each object's set.
    std::vector<String> Targets(FObjects.size(), Text);
    if (R.SetElement >= 0) {
        const int On = EnumTypeInfo<bool>().Value(Trim(Text));
        // Text that is not a boolean name is refused before anything changes.
        if (On < 0)
            throw EConvertError("'" + Text + "' is not a valid value for " + R.Path);
        for (size_t I = 0; I < FObjects.size(); ++I)
            Targets[I] = SetElementText(FObjects[I], R, On == 1);
    }
    TPropertyChange C = BeginChange(R);
    // When every object already holds its target text, nothing happens and no hook fires.
    if (C.Before == Targets)
        return;
    if (OnBeforeChange)
        OnBeforeChange(C);
    // Done counts the objects already set, so the catch knows which ones to restore.
    size_t Done = 0;
    try {
        for (; Done < C.Objects.size(); ++Done)
            SetPropText(C.Objects[Done], C.Path, Targets[Done]);
    } catch (...) {
        // All or none: the objects changed before the refusal get their values back.
        for (size_t J = 0; J < Done; ++J) {
            try {
                // Errors while restoring are swallowed, so the original refusal is what gets
                // rethrown.
                SetPropText(C.Objects[J], C.Path, C.Before[J]);
            } catch (const Exception &) {
            }
        }
        // The after hook hears of the failure before the exception reaches CommitRow, which
        // reports it.
        Changed(C, false);
        throw;
    }
    Changed(C, true);
}

void TInspectorModel::ApplyToSubObjects(int Row, const std::function<void(TPersistent *SubObject)> &Apply)
{
    const TInspectorRow R = RowAt(Row);
    if (R.Kind != pkClass)
        throw EPropertyError("Property " + R.Path + " is not an object");
    // Unlike SetValue, there is no unchanged check, so both hooks fire on every call.
    TPropertyChange C = BeginChange(R);
    if (OnBeforeChange)
        OnBeforeChange(C);
    try {
        // Objects whose path does not reach a persistent sub-object are skipped.
        for (TPersistent *O : C.Objects)
            if (auto *S = dynamic_cast<TPersistent *>(SubObjectOf(O, R.Path)))
                Apply(S);
    } catch (...) {
        // The after hook is told of the failure, then the exception goes on to ApplyRow.
        Changed(C, false);
        throw;
    }
    Changed(C, true);
}
