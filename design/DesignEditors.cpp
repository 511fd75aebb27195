#include "DesignEditors.h"

#include <vector>

namespace {

template <class T>
struct TEntry {
    const TClassInfo *Class;
    T Editor;
};

std::vector<TEntry<TPropertyEditor>> &PropertyEditors()
{
    static std::vector<TEntry<TPropertyEditor>> List;
    return List;
}

std::vector<TEntry<TComponentEditor>> &ComponentEditors()
{
    static std::vector<TEntry<TComponentEditor>> List;
    return List;
}

// The entry of the closest ancestor of Class (the nearest class first).
template <class T>
const T *Closest(const std::vector<TEntry<T>> &List, const TClassInfo &Class)
{
    for (const TClassInfo *K = &Class; K; K = K->Parent)
        for (auto It = List.rbegin(); It != List.rend(); ++It)
            if (It->Class == K)
                return &It->Editor;
    return nullptr;
}

} // namespace

void RegisterPropertyEditor(const TClassInfo &PropClass, TPropertyEditor Editor)
{
    PropertyEditors().push_back({&PropClass, std::move(Editor)});
}

const TPropertyEditor *FindPropertyEditor(const TClassInfo &Class)
{
    return Closest(PropertyEditors(), Class);
}

void RegisterComponentEditor(const TClassInfo &ComponentClass, TComponentEditor Editor)
{
    ComponentEditors().push_back({&ComponentClass, std::move(Editor)});
}

bool HasComponentEditor(const TComponent *Component)
{
    return Component && Closest(ComponentEditors(), Component->ClassInfo());
}

bool EditComponent(TComponent *Component)
{
    const TComponentEditor *E = Component ? Closest(ComponentEditors(), Component->ClassInfo()) : nullptr;
    return E && (*E)(Component);
}
