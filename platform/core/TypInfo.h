// Run-time type information of the object model: enumeration names, published properties and
// methods, and the class record (TClassInfo) every published class has.
//
// A class joins the object model with PLAKORA_CLASS in its declaration and PLAKORA_PUBLISH in its
// source file; Properties.h shows how and builds the tables.
#pragma once

#include "Sets.h"
#include "SysUtils.h"

#include <any>
#include <functional>
#include <string_view>
#include <typeinfo>
#include <vector>

class TObject;
class TPersistent;
class TComponent;
class TCollection;
class TCollectionItem;
struct TClassInfo;
template <class C>
class TPublisher;

// The value names of an enumeration, by ordinal from 0.
struct TEnumInfo {
    String TypeName;
    std::vector<String> Names;

    int Count() const { return int(Names.size()); }
    // The name of Ordinal, or "" when out of range.
    String Name(int64_t Ordinal) const;
    // The ordinal of Name (case-insensitive), or -1.
    int Value(std::string_view Name) const;
};

// The names of enumeration E; specialised with PLAKORA_ENUM_NAMES right after the enumeration.
template <class E>
const TEnumInfo &EnumTypeInfo();

#define PLAKORA_ENUM_NAMES(E, ...)                                      \
    template <>                                                         \
    inline const TEnumInfo &EnumTypeInfo<E>()                           \
    {                                                                   \
        static const TEnumInfo Info{#E, {__VA_ARGS__}};                 \
        return Info;                                                    \
    }

template <>
inline const TEnumInfo &EnumTypeInfo<bool>()
{
    static const TEnumInfo Info{"Boolean", {"False", "True"}};
    return Info;
}

enum TPropKind {
    pkInteger,
    pkBoolean,
    pkEnumeration,
    pkSet,
    pkFloat,
    pkString,
    pkColor,
    pkClass,      // a sub-object (TPersistent) streamed with its own properties
    pkComponent,  // a reference to another component, streamed by name
    pkEvent,      // a closure, streamed by the name of a published method
};

// Names for some values of an integer type (crDefault, DEFAULT_CHARSET...): such values are
// streamed and shown by name, others as numbers.
struct TIdentMapEntry {
    int64_t Value;
    const char *Name;
};
using TIdentMap = std::vector<TIdentMapEntry>;
bool IntToIdent(const TIdentMap &Map, int64_t Value, String &Ident);
bool IdentToInt(const TIdentMap &Map, std::string_view Ident, int64_t &Value);  // case-insensitive

// How a float property is held, which decides its value tag in form streams.
enum TFloatType { ftSingle, ftDouble, ftExtended, ftCurrency, ftDateTime };

// A published method: its name, the signature its events must share, and how to call it.
struct TMethodInfo {
    String Name;
    const std::type_info *Signature = nullptr; // typeid(void(Args...))
    std::any Invoker;                          // std::function<void(TObject *, Args...)>
    std::any Pointer;                          // the member function pointer as registered
};

// An event's value without its signature: the object and the published method it is bound to.
// Method is null for an unassigned event, and for one assigned in code to an unpublished
// function (Assigned is then true); such an event is not streamed.
struct TMethod {
    TObject *Data = nullptr;
    const TMethodInfo *Method = nullptr;
    bool Assigned = false;
};

struct TPropInfo {
    String Name;
    TPropKind Kind = pkInteger;
    const TEnumInfo *EnumType = nullptr;              // enumerations; element type of sets
    TFloatType FloatType = ftExtended;
    const TClassInfo &(*PropClass)() = nullptr;       // sub-objects and references: declared class
    const std::type_info *EventSignature = nullptr;   // events
    const TIdentMap *Idents = nullptr;                // integers with named values
    bool IdentsStreamed = true;                       // form streams carry the names too

    // Ordinals (integer, boolean, enumeration, set bits, colour) and floats may have a default;
    // a property without one is always stored. Strings are stored when not empty.
    bool HasDefault = false;
    int64_t OrdDefault = 0;
    double FloatDefault = 0;

    // Stored rule: StoredFlag, and StoredFn when set.
    bool StoredFlag = true;
    std::function<bool(TObject *)> StoredFn;

    // Accessors; only those of Kind are set. A property without setter is read-only.
    std::function<int64_t(TObject *)> GetOrd;
    std::function<void(TObject *, int64_t)> SetOrd;
    std::function<double(TObject *)> GetFloat;
    std::function<void(TObject *, double)> SetFloat;
    std::function<String(TObject *)> GetString;
    std::function<void(TObject *, const String &)> SetString;
    std::function<TObject *(TObject *)> GetObject;
    std::function<void(TObject *, TObject *)> SetObject;
    std::function<TMethod(TObject *)> GetMethod;
    std::function<void(TObject *, const TMethod &)> SetMethod;

    bool IsStored(TObject *Instance) const { return StoredFlag && (!StoredFn || StoredFn(Instance)); }
    bool IsOrdinal() const { return Kind <= pkSet || Kind == pkColor; }
    bool Writable() const;
};

struct TClassInfo {
    String Name;
    const TClassInfo *Parent = nullptr;
    // Factories; null where the class cannot be created that way (abstract, other constructor).
    TComponent *(*NewComponent)(TComponent *Owner) = nullptr;
    TCollectionItem *(*NewItem)(TCollection *Collection) = nullptr;
    TPersistent *(*NewPersistent)() = nullptr;
    // All published properties, inherited ones first; a redeclared property keeps its place.
    std::vector<TPropInfo> Properties;
    // This class's own published methods; FindMethod also searches the ancestors.
    std::vector<TMethodInfo> Methods;

    const TPropInfo *FindProperty(std::string_view PropName) const;
    const TMethodInfo *FindMethod(std::string_view MethodName) const;
    bool InheritsFrom(const TClassInfo &Ancestor) const;
};

// Declares the class record and the property table of Class in its declaration. Put it first
// in the class body; it leaves the access at private. Defines `inherited` as Parent.
#define PLAKORA_CLASS(Class, Parent)                                         \
public:                                                                      \
    using inherited = Parent;                                                \
    static constexpr const char *StaticClassName = #Class;                   \
    static const TClassInfo &StaticClass();                                  \
    const TClassInfo &ClassInfo() const override { return StaticClass(); }   \
    static void Publish(TPublisher<Class> &P);                               \
                                                                             \
private:

// The class registry, by class name (case-insensitive), for form streams and the palette.
// A class is registered by name with its StaticClass function, so registering and looking up by
// name build no class record but the one asked for. PLAKORA_PUBLISH registers every class it
// defines that way. Registering the same class again is harmless, another class with a taken
// name raises EFilerError.
using TStaticClassFn = const TClassInfo &(*)();
void RegisterClass(std::string_view Name, TStaticClassFn StaticClass);
void RegisterClass(const TClassInfo &Class);
template <class C>
void RegisterClass()
{
    RegisterClass(C::StaticClassName, &C::StaticClass);
}
template <class... C>
void RegisterClasses()
{
    (RegisterClass<C>(), ...);
}
void UnRegisterClass(const TClassInfo &Class);
const TClassInfo *GetClass(std::string_view Name);  // null when not registered
const TClassInfo &FindClass(std::string_view Name); // EClassNotFound "Class X not found"
// A library whose classes form streams create by name adds a function that registers them all;
// the class lookup runs it before it answers. (Each class also registers itself where it is
// defined, but a static library leaves out the object files nobody refers to.)
void AddClassRegistrar(void (*Registrar)());
