/*
 * Helpers for the designed form's stream: the order in which its children are written, copying
 * stored property values between two objects of one class, and removing the components a form
 * owns.
 */
#include "DesignState.h"

#include "platform/controls/Controls.h"
#include "platform/core/Properties.h"

void GetFormChildren(TComponent *Form, const TGetChildProc &Proc, TComponent *Root)
{
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (TComponent *C = Form->Components(I); !dynamic_cast<TControl *>(C) && C->Owner() == Root)
            Proc(C);
    if (auto *W = dynamic_cast<TWinControl *>(Form))
        W->TWinControl::GetChildren(Proc, Root);
}

namespace {

bool Skipped(const TPropInfo &P)
{
    return !P.StoredFlag || SameText(P.Name, "Name") || SameText(P.Name, "Visible") || P.Kind == pkEvent ||
           P.Kind == pkComponent;
}

} // namespace

void CopyOwnProperties(TPersistent *Source, TPersistent *Target)
{
    for (const TPropInfo &P : Source->ClassInfo().Properties) {
        // A property stored only in some states (ShowHint beside ParentShowHint) follows the
        // one it depends on when it is not stored.
        if (Skipped(P) || !P.IsStored(Source))
            continue;
        switch (P.Kind) {
        case pkClass: {
            // Sub-objects are copied by Assign whenever both sides have one, without comparing
            // them first.
            auto *From = dynamic_cast<TPersistent *>(P.GetObject(Source));
            auto *To = dynamic_cast<TPersistent *>(P.GetObject(Target));
            if (From && To)
                To->Assign(From);
            break;
        }
        case pkFloat:
            if (P.SetFloat && P.GetFloat(Source) != P.GetFloat(Target))
                P.SetFloat(Target, P.GetFloat(Source));
            break;
        case pkString:
            if (P.SetString && P.GetString(Source) != P.GetString(Target))
                P.SetString(Target, P.GetString(Source));
            break;
        default:
            // Only what differs, so a shown form is not needlessly reconfigured.
            if (P.SetOrd && P.GetOrd(Source) != P.GetOrd(Target))
                P.SetOrd(Target, P.GetOrd(Source));
            break;
        }
    }
}

void DestroyOwned(TComponent *Form, const std::function<bool(TComponent *)> &Keep)
{
    // The index advances only for kept components, because removing one moves the next component
    // into its place.
    for (int I = 0; I < Form->ComponentCount();) {
        TComponent *C = Form->Components(I);
        if (Keep(C)) {
            ++I;
            continue;
        }
        Form->RemoveComponent(C);
        delete C;
    }
}
