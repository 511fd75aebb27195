#include "TypInfo.h"

#include "Classes.h"

#include <map>
#include <vector>

String TEnumInfo::Name(int64_t Ordinal) const
{
    return Ordinal >= 0 && Ordinal < Count() ? Names[size_t(Ordinal)] : String();
}

int TEnumInfo::Value(std::string_view Name) const
{
    for (int I = 0; I < Count(); ++I)
        if (SameText(Names[size_t(I)], Name))
            return I;
    return -1;
}

bool IntToIdent(const TIdentMap &Map, int64_t Value, String &Ident)
{
    for (const TIdentMapEntry &E : Map)
        if (E.Value == Value) {
            Ident = E.Name;
            return true;
        }
    return false;
}

bool IdentToInt(const TIdentMap &Map, std::string_view Ident, int64_t &Value)
{
    for (const TIdentMapEntry &E : Map)
        if (SameText(E.Name, Ident)) {
            Value = E.Value;
            return true;
        }
    return false;
}

bool TPropInfo::Writable() const
{
    switch (Kind) {
    case pkFloat:
        return bool(SetFloat);
    case pkString:
        return bool(SetString);
    case pkClass:
    case pkComponent:
        return bool(SetObject);
    case pkEvent:
        return bool(SetMethod);
    default:
        return bool(SetOrd);
    }
}

const TPropInfo *TClassInfo::FindProperty(std::string_view PropName) const
{
    for (const TPropInfo &P : Properties)
        if (SameText(P.Name, PropName))
            return &P;
    return nullptr;
}

const TMethodInfo *TClassInfo::FindMethod(std::string_view MethodName) const
{
    for (const TClassInfo *K = this; K; K = K->Parent)
        for (const TMethodInfo &M : K->Methods)
            if (SameText(M.Name, MethodName))
                return &M;
    return nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo &Ancestor) const
{
    for (const TClassInfo *K = this; K; K = K->Parent)
        if (K == &Ancestor)
            return true;
    return false;
}

namespace {

struct TextLess {
    bool operator()(const String &A, const String &B) const { return CompareText(A, B) < 0; }
};

// A registered class: its StaticClass function, whose record is built on first use, or, for a
// class registered with its record, the record itself.
struct TRegisteredClass {
    TStaticClassFn StaticClass = nullptr;
    const TClassInfo *Info = nullptr;

    const TClassInfo &Get() const { return Info ? *Info : StaticClass(); }
    // Whether this is the class of record Class; builds this entry's record only when it was
    // registered by function.
    bool Is(const TClassInfo &Class) const { return Info ? Info == &Class : &StaticClass() == &Class; }
};

std::map<String, TRegisteredClass, TextLess> &Registry()
{
    static std::map<String, TRegisteredClass, TextLess> Classes;
    return Classes;
}

[[noreturn]] void ClassNameTaken(std::string_view Name)
{
    throw EFilerError("A class named " + String(Name) + " already exists");
}

} // namespace

void RegisterClass(std::string_view Name, TStaticClassFn StaticClass)
{
    auto [It, Inserted] = Registry().try_emplace(String(Name), TRegisteredClass{StaticClass, nullptr});
    // The same function is the same class; anything else is decided by the records, built only
    // for this rare case.
    if (!Inserted && It->second.StaticClass != StaticClass && !It->second.Is(StaticClass()))
        ClassNameTaken(Name);
}

void RegisterClass(const TClassInfo &Class)
{
    auto [It, Inserted] = Registry().try_emplace(Class.Name, TRegisteredClass{nullptr, &Class});
    if (!Inserted && !It->second.Is(Class))
        ClassNameTaken(Class.Name);
}

void UnRegisterClass(const TClassInfo &Class)
{
    auto It = Registry().find(Class.Name);
    if (It != Registry().end() && It->second.Is(Class))
        Registry().erase(It);
}

namespace {

std::vector<void (*)()> &Registrars()
{
    static std::vector<void (*)()> List;
    return List;
}

} // namespace

void AddClassRegistrar(void (*Registrar)())
{
    Registrars().push_back(Registrar);
}

const TClassInfo *GetClass(std::string_view Name)
{
    for (void (*Registrar)() : Registrars())
        Registrar();
    auto It = Registry().find(String(Name));
    return It == Registry().end() ? nullptr : &It->second.Get();
}

const TClassInfo &FindClass(std::string_view Name)
{
    if (const TClassInfo *Class = GetClass(Name))
        return *Class;
    throw EClassNotFound("Class " + String(Name) + " not found");
}
