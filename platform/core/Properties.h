// Published properties: one table per class, the single description of a class's properties that
// form streams, the text form, the inspector, the options file, the script engines, undo and the
// clipboard all use. Text access to any property by name sits here too.
//
// How a class publishes its properties. In the header:
//
//   enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
//   PLAKORA_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient")
//   enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
//   PLAKORA_ENUM_NAMES(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
//   using TFontStyles = TSet<TFontStyle>;
//
//   class TLabel : public TGraphicControl {
//       PLAKORA_CLASS(TLabel, TGraphicControl)
//   public:
//       explicit TLabel(TComponent *AOwner);    // a component: registered, creatable by name
//       int Left() const;  void SetLeft(int Value);
//       ...
//       TNotifyEvent FOnClick;
//   };
//
// In the source file (a class with nothing to publish writes an empty body):
//
//   PLAKORA_PUBLISH(TLabel, P)
//   {
//       P.Integer("Left", &TLabel::Left, &TLabel::SetLeft);              // no default: always stored
//       P.Integer("Tag", &TLabel::Tag, &TLabel::SetTag, 0);               // stored when not 0
//       P.Integer("Cursor", &TLabel::Cursor, &TLabel::SetCursor, crDefault).Idents(CursorIdents);
//       P.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true);
//       P.Enum("Align", &TLabel::Align, &TLabel::SetAlign, alNone);
//       P.Set("Style", &TFont::Style, &TFont::SetStyle, TFontStyles{});
//       P.Float("Ratio", &TLabel::Ratio, &TLabel::SetRatio);             // stored when not 0
//       P.Float("Rate", &TLabel::Rate, &TLabel::SetRate, 1.0, ftSingle); // default 1, single in streams
//       P.String("Caption", &TLabel::Caption, &TLabel::SetCaption);      // stored when not empty
//       P.Color("Color", &TLabel::Color, &TLabel::SetColor, clBtnFace).Stored(&TLabel::IsColorStored);
//       P.Object("Font", &TLabel::Font, &TLabel::SetFont);              // sub-object; SetFont assigns
//       P.Component("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
//       P.Event("OnClick", &TLabel::FOnClick, &TLabel::FOnClick);      // a field serves both ways
//       P.Method("Label1Click", &TForm1::Label1Click);                // published method (forms)
//   }
//
// Getters and setters are member functions or data members; a null setter makes the property
// read-only. Getters answer the kind's type: an integer type, bool, the enumeration, TSet<E>,
// TColor, float or double, String, a pointer to the class, TEvent<...>. Publishing a name the parent already has replaces that entry in place (to change a
// default, or to publish it in a subclass). Stored rules: .Stored(false), .Stored(&C::IsXStored),
// .NoDefault(). An integer with named values (a static TIdentMap such as
// {{crDefault, "crDefault"}, ...}) takes .Idents(Map), or .Idents(Map, false) to keep the numbers in
// form streams. The table of a class starts with its parent's.
#pragma once

#include "Classes.h"
#include "Collections.h"
#include "Colors.h"

#include <limits>
#include <optional>

namespace PropDetail {

template <class C, class F>
decltype(auto) Get(F Getter, TObject *Instance)
{
    C *Obj = static_cast<C *>(Instance);
    if constexpr (std::is_member_object_pointer_v<F>)
        return (Obj->*Getter);
    else
        return std::invoke(Getter, Obj);
}

template <class C, class F, class V>
void Set(F Setter, TObject *Instance, V &&Value)
{
    C *Obj = static_cast<C *>(Instance);
    if constexpr (std::is_member_object_pointer_v<F>)
        Obj->*Setter = std::forward<V>(Value);
    else
        std::invoke(Setter, Obj, std::forward<V>(Value));
}

template <class C, class G>
using ValueOf = std::remove_cvref_t<decltype(Get<C>(std::declval<G>(), nullptr))>;

template <class T>
struct EventTraits { static constexpr bool IsEvent = false; };
template <class... A>
struct EventTraits<TEvent<A...>> { static constexpr bool IsEvent = true; };

// EConvertError when Value does not fit the property's C++ type.
[[noreturn]] void OutOfRange(const String &PropName, int64_t Value);

template <class R>
R CheckedOrd(const String &PropName, const TEnumInfo *Enum, int64_t Value)
{
    if constexpr (std::is_enum_v<R>) {
        if (Value < 0 || Value >= Enum->Count())
            OutOfRange(PropName, Value);
        return static_cast<R>(Value);
    } else if constexpr (IsTSet<R>::value) {
        const int N = Enum->Count();
        const uint64_t All = N >= 32 ? 0xFFFFFFFFu : ((uint64_t(1) << N) - 1);
        if (Value < 0 || (uint64_t(Value) & ~All) != 0)
            OutOfRange(PropName, Value);
        return R::FromBits(uint32_t(Value));
    } else if constexpr (std::is_same_v<R, bool>) {
        if (Value != 0 && Value != 1)
            OutOfRange(PropName, Value);
        return Value != 0;
    } else {
        if (Value < int64_t(std::numeric_limits<R>::min()) || Value > int64_t(std::numeric_limits<R>::max()))
            OutOfRange(PropName, Value);
        return static_cast<R>(Value);
    }
}

template <class R>
int64_t OrdOf(const R &Value)
{
    if constexpr (IsTSet<R>::value)
        return int64_t(Value.Bits());
    else
        return int64_t(Value);
}

} // namespace PropDetail

// Chained settings of the property just published.
template <class C>
class TPropRef {
public:
    explicit TPropRef(TPropInfo &Prop) : FProp(Prop) {}
    TPropRef &Stored(bool Value)
    {
        FProp.StoredFlag = Value;
        return *this;
    }
    TPropRef &Stored(bool (C::*Predicate)() const)
    {
        FProp.StoredFn = [Predicate](TObject *O) { return (static_cast<C *>(O)->*Predicate)(); };
        return *this;
    }
    TPropRef &NoDefault()
    {
        FProp.HasDefault = false;
        return *this;
    }
    // Names for some values of an integer property; Map must outlive the class table. Streamed:
    // whether form streams write the names; otherwise they keep the numbers and only text access
    // and the inspector show them (reading accepts a name either way).
    TPropRef &Idents(const TIdentMap &Map, bool Streamed = true)
    {
        FProp.Idents = &Map;
        FProp.IdentsStreamed = Streamed;
        return *this;
    }

private:
    TPropInfo &FProp;
};

template <class C>
class TPublisher {
public:
    explicit TPublisher(TClassInfo &Info) : FInfo(Info) {}

    template <class G, class S>
    TPropRef<C> Integer(const ::String &Name, G Getter, S Setter, std::optional<int64_t> Default = std::nullopt)
    {
        using R = PropDetail::ValueOf<C, G>;
        static_assert(std::is_integral_v<R>, "Integer: the getter must answer an integer");
        return Ordinal<R>(Name, pkInteger, nullptr, Getter, Setter, Default);
    }

    template <class G, class S>
    TPropRef<C> Boolean(const ::String &Name, G Getter, S Setter, std::optional<bool> Default = std::nullopt)
    {
        static_assert(std::is_same_v<PropDetail::ValueOf<C, G>, bool>, "Boolean: the getter must answer bool");
        return Ordinal<bool>(Name, pkBoolean, &EnumTypeInfo<bool>(), Getter, Setter, OptOrd(Default));
    }

    template <class G, class S>
    TPropRef<C> Enum(const ::String &Name, G Getter, S Setter,
                     std::optional<PropDetail::ValueOf<C, G>> Default = std::nullopt)
    {
        using R = PropDetail::ValueOf<C, G>;
        static_assert(std::is_enum_v<R>, "Enum: the getter must answer an enumeration");
        return Ordinal<R>(Name, pkEnumeration, &EnumTypeInfo<R>(), Getter, Setter, OptOrd(Default));
    }

    template <class G, class S>
    TPropRef<C> Set(const ::String &Name, G Getter, S Setter,
                    std::optional<PropDetail::ValueOf<C, G>> Default = std::nullopt)
    {
        using R = PropDetail::ValueOf<C, G>;
        static_assert(IsTSet<R>::value, "Set: the getter must answer a TSet");
        return Ordinal<R>(Name, pkSet, &EnumTypeInfo<typename IsTSet<R>::Element>(), Getter, Setter,
                          OptOrd(Default));
    }

    template <class G, class S>
    TPropRef<C> Color(const ::String &Name, G Getter, S Setter, std::optional<TColor> Default = std::nullopt)
    {
        static_assert(std::is_same_v<PropDetail::ValueOf<C, G>, TColor>, "Color: the getter must answer TColor");
        return Ordinal<TColor>(Name, pkColor, nullptr, Getter, Setter, OptOrd(Default));
    }

    // Stored when different from Default (0 unless given); .NoDefault() stores it always.
    template <class G, class S>
    TPropRef<C> Float(const ::String &Name, G Getter, S Setter, double Default = 0, TFloatType Type = ftExtended)
    {
        using R = PropDetail::ValueOf<C, G>;
        static_assert(std::is_floating_point_v<R>, "Float: the getter must answer a floating-point value");
        TPropInfo &P = Add(Name, pkFloat);
        P.FloatType = Type;
        P.HasDefault = true;
        P.FloatDefault = Default;
        P.GetFloat = [Getter](TObject *O) { return double(PropDetail::Get<C>(Getter, O)); };
        if constexpr (!std::is_null_pointer_v<S>)
            P.SetFloat = [Setter](TObject *O, double V) { PropDetail::Set<C>(Setter, O, R(V)); };
        return TPropRef<C>(P);
    }

    template <class G, class S>
    TPropRef<C> String(const ::String &Name, G Getter, S Setter)
    {
        static_assert(std::is_same_v<PropDetail::ValueOf<C, G>, ::String>, "String: the getter must answer String");
        TPropInfo &P = Add(Name, pkString);
        P.GetString = [Getter](TObject *O) { return ::String(PropDetail::Get<C>(Getter, O)); };
        if constexpr (!std::is_null_pointer_v<S>)
            P.SetString = [Setter](TObject *O, const ::String &V) { PropDetail::Set<C>(Setter, O, V); };
        return TPropRef<C>(P);
    }

    // A sub-object such as TFont or TStrings: streamed with its own properties under dotted names.
    template <class G, class S>
    TPropRef<C> Object(const ::String &Name, G Getter, S Setter)
    {
        return ObjectProp(Name, pkClass, Getter, Setter);
    }

    // A reference to another component, streamed by its name and resolved after loading.
    template <class G, class S>
    TPropRef<C> Component(const ::String &Name, G Getter, S Setter)
    {
        return ObjectProp(Name, pkComponent, Getter, Setter);
    }

    template <class G, class S>
    TPropRef<C> Event(const ::String &Name, G Getter, S Setter)
    {
        using R = PropDetail::ValueOf<C, G>;
        static_assert(PropDetail::EventTraits<R>::IsEvent, "Event: the getter must answer a TEvent");
        TPropInfo &P = Add(Name, pkEvent);
        P.EventSignature = &typeid(typename R::Signature);
        P.GetMethod = [Getter](TObject *O) { return PropDetail::Get<C>(Getter, O).AsMethod(); };
        if constexpr (!std::is_null_pointer_v<S>)
            P.SetMethod = [Setter](TObject *O, const TMethod &M) {
                PropDetail::Set<C>(Setter, O, M.Method ? R::Bind(M.Data, *M.Method) : R());
            };
        return TPropRef<C>(P);
    }

    // A published method, bound to events by name when a form is read.
    template <class D, class... A>
    void Method(const ::String &Name, void (D::*Fn)(A...))
    {
        static_assert(std::is_base_of_v<D, C>, "Method: the method must belong to the class");
        TMethodInfo M;
        M.Name = Name;
        M.Signature = &typeid(void(A...));
        M.Invoker = typename TEvent<A...>::Invoker(
            [Fn](TObject *O, A... Args) { (static_cast<C *>(O)->*Fn)(std::forward<A>(Args)...); });
        M.Pointer = Fn;
        FInfo.Methods.push_back(std::move(M));
    }

private:
    template <class V>
    static std::optional<int64_t> OptOrd(const std::optional<V> &Value)
    {
        return Value ? std::optional<int64_t>(PropDetail::OrdOf(*Value)) : std::nullopt;
    }

    TPropInfo &Add(const ::String &Name, TPropKind Kind)
    {
        TPropInfo Info;
        Info.Name = Name;
        Info.Kind = Kind;
        for (TPropInfo &P : FInfo.Properties)
            if (SameText(P.Name, Name))
                return P = std::move(Info);
        return FInfo.Properties.emplace_back(std::move(Info));
    }

    template <class R, class G, class S>
    TPropRef<C> Ordinal(const ::String &Name, TPropKind Kind, const TEnumInfo *Enum, G Getter, S Setter,
                        std::optional<int64_t> Default)
    {
        TPropInfo &P = Add(Name, Kind);
        P.EnumType = Enum;
        P.HasDefault = Default.has_value();
        P.OrdDefault = Default.value_or(0);
        P.GetOrd = [Getter](TObject *O) { return PropDetail::OrdOf<R>(PropDetail::Get<C>(Getter, O)); };
        if constexpr (!std::is_null_pointer_v<S>)
            P.SetOrd = [Setter, Name, Enum](TObject *O, int64_t V) {
                PropDetail::Set<C>(Setter, O, PropDetail::CheckedOrd<R>(Name, Enum, V));
            };
        return TPropRef<C>(P);
    }

    template <class G, class S>
    TPropRef<C> ObjectProp(const ::String &Name, TPropKind Kind, G Getter, S Setter)
    {
        using R = PropDetail::ValueOf<C, G>;
        static_assert(std::is_pointer_v<R>, "the getter must answer a pointer to an object");
        using T = std::remove_cv_t<std::remove_pointer_t<R>>;
        static_assert(std::is_base_of_v<TPersistent, T>, "the property's class must derive from TPersistent");
        TPropInfo &P = Add(Name, Kind);
        P.PropClass = &T::StaticClass;
        P.GetObject = [Getter](TObject *O) -> TObject * { return PropDetail::Get<C>(Getter, O); };
        if constexpr (!std::is_null_pointer_v<S>)
            P.SetObject = [Setter, Name](TObject *O, TObject *V) {
                T *Value = dynamic_cast<T *>(V);
                if (V && !Value)
                    throw EPropertyError("Property " + Name + " needs a " + T::StaticClass().Name + ", not a " +
                                         V->ClassName());
                PropDetail::Set<C>(Setter, O, Value);
            };
        return TPropRef<C>(P);
    }

    TClassInfo &FInfo;
};

// Builds the class record of C: the parent's properties, C's own, and the factories C's
// constructors allow.
template <class C>
TClassInfo BuildClassInfo(const char *Name)
{
    TClassInfo Info;
    Info.Name = Name;
    Info.Parent = &C::inherited::StaticClass();
    Info.Properties = Info.Parent->Properties;
    if constexpr (!std::is_abstract_v<C>) {
        if constexpr (std::is_base_of_v<TComponent, C> && std::is_constructible_v<C, TComponent *>)
            Info.NewComponent = [](TComponent *Owner) -> TComponent * { return new C(Owner); };
        else if constexpr (std::is_base_of_v<TCollectionItem, C> && std::is_constructible_v<C, TCollection *>)
            Info.NewItem = [](TCollection *Collection) -> TCollectionItem * { return new C(Collection); };
        else if constexpr (std::is_base_of_v<TPersistent, C> && std::is_default_constructible_v<C>)
            Info.NewPersistent = []() -> TPersistent * { return new C(); };
    }
    TPublisher<C> P(Info);
    C::Publish(P);
    return Info;
}

#define PLAKORA_PROPS_CONCAT2(a, b) a##b
#define PLAKORA_PROPS_CONCAT(a, b) PLAKORA_PROPS_CONCAT2(a, b)

// Defines the class record of Class, built on first use, registers the class by name (without
// building the record) and opens the body of its Publish.
#define PLAKORA_PUBLISH(Class, P)                                                           \
    const TClassInfo &Class::StaticClass()                                                  \
    {                                                                                       \
        static const TClassInfo Info = BuildClassInfo<Class>(Class::StaticClassName);       \
        return Info;                                                                        \
    }                                                                                       \
    [[maybe_unused]] static const bool PLAKORA_PROPS_CONCAT(PlakoraRegistered, __LINE__) = \
        (RegisterClass<Class>(), true);                                                     \
    void Class::Publish([[maybe_unused]] TPublisher<Class> &P)

// ---- Text access by name ---------------------------------------------------------------------

// The object holding the last property of a dotted path and that property's record.
struct TPropTarget {
    TObject *Instance = nullptr;
    const TPropInfo *Prop = nullptr;
};

// Resolves "Font.Color" through sub-object properties; EPropertyError names the part not found.
TPropTarget ResolvePropPath(TObject *Instance, std::string_view Path);

// The property as text: integers in decimal, booleans True/False, enumeration names, sets
// "[fsBold,fsItalic]", floats as FloatToStr, colours as ColorToString, components by name,
// events by method name, sub-objects as "(TFont)".
String GetPropText(TObject *Instance, std::string_view Path);
// Sets the property from text of the same forms (names case-insensitive, integers also "$hex").
// A text the property rejects raises EConvertError or EPropertyError and changes nothing.
// Components are looked up among the components of Instance's owner (or of Instance when it
// has none), events among the published methods of that same root.
void SetPropText(TObject *Instance, std::string_view Path, const String &Text);

// Ordinal values of a property as text and back (EConvertError on a text it rejects).
String OrdToText(const TPropInfo &Prop, int64_t Value);
int64_t TextToOrd(const TPropInfo &Prop, std::string_view Text);
// Set values "[a,b]" and back; the brackets are optional on input.
String SetToText(const TEnumInfo &Enum, uint32_t Bits);
uint32_t TextToSet(const TEnumInfo &Enum, std::string_view Text);
