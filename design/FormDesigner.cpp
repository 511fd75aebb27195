/*
 * Keeps a duplicate-free list of notifiers and tells them of source changes and of closing;
 * FormDesignerOf walks up the owner chain for a designer that has one.
 */
#include "FormDesigner.h"

#include "DreamDesigner.h"

#include <algorithm>

TFormDesigner::~TFormDesigner() = default;

void TFormDesigner::AddNotifier(TFormDesignerNotifier *Notifier)
{
    if (std::find(FNotifiers.begin(), FNotifiers.end(), Notifier) == FNotifiers.end())
        FNotifiers.push_back(Notifier);
}

void TFormDesigner::RemoveNotifier(TFormDesignerNotifier *Notifier)
{
    std::erase(FNotifiers, Notifier);
}

void TFormDesigner::NotifySourceChanged()
{
    // Iterates a copy and rechecks membership, so notifiers removed during a callback are skipped.
    for (TFormDesignerNotifier *N : std::vector<TFormDesignerNotifier *>(FNotifiers))
        if (std::find(FNotifiers.begin(), FNotifiers.end(), N) != FNotifiers.end())
            N->SourceChanged();
}

void TFormDesigner::NotifyClosing()
{
    // Moving the list out first means each notifier is told once, even if it unregisters during
    // the call.
    const std::vector<TFormDesignerNotifier *> List = std::move(FNotifiers);
    FNotifiers.clear();
    for (TFormDesignerNotifier *N : List)
        N->DesignerClosing();
}

TFormDesigner *FormDesignerOf(TComponent *Component)
{
    for (TComponent *C = Component; C; C = C->Owner())
        for (int I = 0; I < C->ComponentCount(); ++I)
            if (auto *D = dynamic_cast<TDreamDesigner *>(C->Components(I)); D && D->FormDesigner())
                return D->FormDesigner();
    return nullptr;
}
