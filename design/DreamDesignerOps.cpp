// The designer's operations on the form: undoable steps, the state stream, the clipboard,
// placing, moving and sizing.
#include "DesignClipboard.h"
#include "DesignState.h"
#include "DesignSurface.h"
#include "DesignUndo.h"
#include "DreamDesigner.h"
#include "platform/graphics/Clipboard.h"
#include "platform/core/Filer.h"
#include "platform/controls/Forms.h"
#include "platform/core/Properties.h"

#include <algorithm>

namespace {

// Copies all Size bytes of the memory stream into a String used as a raw byte buffer, so a
// snapshot can hold the binary form state.
String StreamBytes(TMemoryStream &M)
{
    return String(reinterpret_cast<const char *>(M.Memory()), size_t(M.Size()));
}

} // namespace

// ---- the form's state -------------------------------------------------------------------------------

TComponent *TDreamDesigner::Reference()
{
    // The reference is made once and cached; if neither OnCreateReference nor the form class's
    // factory yields one, FReference stays null and the next call tries again.
    if (!FReference && FForm) {
        if (OnCreateReference)
            FReference.reset(OnCreateReference());
        else if (const TClassInfo &Class = FForm->ClassInfo(); Class.NewComponent)
            FReference.reset(Class.NewComponent(nullptr));
    }
    return FReference.get();
}

void TDreamDesigner::SaveToStream(TStream &Stream, const String &ResName, TComponent *Ref)
{
    if (!FForm)
        throw EDesignError("The designer has no form to save");
    WriteComponentRes(Stream, ResName, FForm, Ref);
}

void TDreamDesigner::LoadFromStream(TStream &Stream, TComponent *Ref)
{
    if (!FForm)
        throw EDesignError("The designer has no form to load into");
    // The selection and the last paste are cleared first, because their pointers are about to be
    // destroyed.
    ClearSelection();
    FLastPasted.clear();
    // The predicate names what survives: components IsDesignable rejects, such as this designer,
    // stay, and the user's components are destroyed so the read starts from an empty design.
    DestroyOwned(FForm, [this](TComponent *C) { return !IsDesignable(C); });
    // The window takes the state's bounds once, not the reference's and each one read on the way.
    struct TGeometryLock {
        TCustomForm &Form;
        // The guard unlocks the geometry in its destructor, so the window is unlocked again even
        // when reading throws.
        explicit TGeometryLock(TCustomForm &F) : Form(F) { Form.LockWindowGeometry(); }
        ~TGeometryLock() { Form.UnlockWindowGeometry(); }
    } Lock(*FForm);
    // The reference's own properties go on the form first, so the stream's differences are applied
    // on top of them.
    if (Ref)
        CopyOwnProperties(Ref, FForm);
    // The designer's settings are the user's options, not part of a frame (ReadState keeps them).
    FLoadingState = true;
    // FLoadingState must be reset on both the normal and the failing path, or later ordinary reads
    // of this designer would keep its settings.
    try {
        SkipResourceHeader(Stream);
        TReader Reader(Stream);
        // A designer written as a component of its own (a state without ancestor) is read into
        // a nameless inert designer that is removed below.
        Reader.OnSetName = [this](TReader &, TComponent *C, String &Name) {
            // A designer whose name is already taken on the form loses its name, so it does not
            // clash with this one while being read.
            if (dynamic_cast<TDreamDesigner *>(C) && FForm->FindComponent(Name))
                Name.clear();
        };
        Reader.ReadRootComponent(FForm);
    } catch (...) {
        FLoadingState = false;
        // On failure only this designer is kept, which leaves the form empty before the error is
        // passed on.
        DestroyOwned(FForm, [this](TComponent *C) { return C == this; });
        throw;
    }
    FLoadingState = false;
    // A designer in the stream that is not this one never stays.
    DestroyOwned(FForm, [this](TComponent *C) { return C == this || !dynamic_cast<TDreamDesigner *>(C); });
    if (FSurface)
        FSurface->Invalidate();
}

// Read while the form loads a state: the state's record of this designer (one saved with other
// settings) is read through, and the designer keeps the settings it had.
void TDreamDesigner::ReadState(TReader &Reader)
{
    if (!FLoadingState) {
        inherited::ReadState(Reader);
        return;
    }
    // A temporary ownerless designer holds a copy of the current settings; they are copied back
    // after the read, and also when the read throws.
    TDreamDesigner Settings(nullptr);
    CopyOwnProperties(this, &Settings);
    try {
        inherited::ReadState(Reader);
    } catch (...) {
        CopyOwnProperties(&Settings, this);
        throw;
    }
    CopyOwnProperties(&Settings, this);
}

// ---- undo -------------------------------------------------------------------------------------------

namespace {

// The selection is recorded by name, because restoring makes the components anew and the old
// pointers are gone.
TDesignSnapshot TakeSnapshot(TDreamDesigner &D, TComponent *Ref)
{
    TDesignSnapshot S;
    TMemoryStream M;
    WriteComponentToStream(M, D.Form(), Ref);
    S.State = StreamBytes(M);
    for (TComponent *C : D.Selection())
        S.Selected.push_back(C->Name());
    return S;
}

void RestoreSnapshot(TDreamDesigner &D, const TDesignSnapshot &S, TComponent *Ref)
{
    // Selected names missing from the restored form are dropped silently, so the restored
    // selection can be smaller than the recorded one.
    TBytesStream In(S.State.data(), int64_t(S.State.size()));
    D.LoadFromStream(In, Ref);
    std::vector<TComponent *> Selected;
    for (const String &Name : S.Selected)
        if (TComponent *C = D.Form()->FindComponent(Name))
            Selected.push_back(C);
    D.SetSelection(Selected);
}

} // namespace

bool TDreamDesigner::CanUndo() const
{
    return FUndo->CanUndo();
}

bool TDreamDesigner::CanRedo() const
{
    return FUndo->CanRedo();
}

void TDreamDesigner::Undo()
{
    if (!FForm || !FUndo->CanUndo())
        return;
    TComponent *Ref = Reference();
    // The current state is handed to FUndo, which answers the state to restore; the same Ref is
    // used for writing and for reading back.
    RestoreSnapshot(*this, FUndo->Undo(TakeSnapshot(*this, Ref)), Ref);
    Modified();
}

void TDreamDesigner::Redo()
{
    if (!FForm || !FUndo->CanRedo())
        return;
    TComponent *Ref = Reference();
    RestoreSnapshot(*this, FUndo->Redo(TakeSnapshot(*this, Ref)), Ref);
    Modified();
}

void TDreamDesigner::ClearUndo()
{
    FUndo->Clear();
}

void TDreamDesigner::BeginChange()
{
    // Nothing is recorded without a form or with undo off; CancelChange and DropChange check the
    // same conditions, so each call pairs with BeginChange.
    if (FForm && FAllowUndo)
        FUndo->Push(TakeSnapshot(*this, Reference()));
}

void TDreamDesigner::EndChange()
{
    // The snapshot taken by BeginChange simply stays on the undo stack as the step.
    Modified();
}

void TDreamDesigner::CancelChange()
{
    if (!FForm || !FAllowUndo || !FUndo->CanUndo())
        return;
    // Pops whichever snapshot is last and loads it, so it only undoes this change when BeginChange
    // recorded one.
    RestoreSnapshot(*this, FUndo->PopLast(), Reference());
}

void TDreamDesigner::DropChange()
{
    if (FForm && FAllowUndo && FUndo->CanUndo())
        FUndo->PopLast();
}

void TDreamDesigner::Step(const std::function<void()> &Change)
{
    // Without a form nothing runs at all, Change included.
    if (!FForm)
        return;
    BeginChange();
    try {
        Change();
    } catch (...) {
        // On failure the recorded snapshot is popped and loaded, so no step remains; Modified is
        // not called and the exception is passed on.
        if (FAllowUndo)
            CancelChange();
        throw;
    }
    EndChange();
}

void TDreamDesigner::Modified()
{
    if (FSurface)
        FSurface->Invalidate();
    // Order: the surface is repainted first, then OnChange fires, then the tools hear of the
    // change.
    OnChange(this);
    if (FTools)
        FTools->DesignChanged(*this);
}

// ---- clipboard --------------------------------------------------------------------------------------

void TDreamDesigner::CopyToClipboard()
{
    if (FSelection.empty())
        return;
    Clipboard().SetAsText(ComponentsToText(TopLevelSelection(), FForm));
}

void TDreamDesigner::CutToClipboard()
{
    if (FSelection.empty())
        return;
    // Copying is not a step; only the deletion is recorded, as one undoable step.
    CopyToClipboard();
    DeleteSelection();
}

void TDreamDesigner::PasteFromClipboard()
{
    if (!FForm)
        return;
    const String Text = Clipboard().AsText();
    // An empty or whitespace-only clipboard is a no-op and records no step.
    if (Text.find_first_not_of(" \t\r\n") == String::npos)
        return;
    // The text is parsed before the step begins, so text that fails to parse leaves no undo step.
    const std::vector<String> Streams = TextToComponentStreams(Text);
    std::vector<TComponent *> Pasted;
    Step([&] {
        for (const String &Bytes : Streams) {
            TBytesStream In(Bytes.data(), int64_t(Bytes.size()));
            TReader Reader(In);
            Reader.OnSetName = [this](TReader &, TComponent *C, String &Name) {
                // Empty or clashing names are replaced: pasting Button1 when Button1 exists and
                // Button2 is free names the copy Button2.
                if (Name.empty() || FForm->FindComponent(Name))
                    Name = UniqueName(C->ClassName());
            };
            TComponent *C = Reader.ReadComponentInto(FForm, FForm);
            // A pasted designer is deleted at once, so the form keeps only this designer.
            if (dynamic_cast<TDreamDesigner *>(C))
                delete C;
            else if (C)
                Pasted.push_back(C);
        }
    });
    // Reached only when the step succeeded; a failed paste leaves the earlier selection and
    // LastPasted.
    FLastPasted = Pasted;
    SetSelection(Pasted);
}

// ---- arranging ----------------------------------------------------------------------------------------

void TDreamDesigner::DeleteSelection()
{
    if (FSelection.empty())
        return;
    Step([this] {
        const std::vector<TComponent *> List = TopLevelSelection();
        // The selection is cleared before deleting, so FSelection never holds destroyed pointers.
        ClearSelection();
        for (TComponent *C : List)
            delete C;
    });
}

void TDreamDesigner::BringToFront()
{
    if (SelectedControls().empty())
        return;
    Step([this] {
        // Brought forward in selection order, so the last selected control ends up frontmost.
        for (TControl *C : SelectedControls())
            C->BringToFront();
    });
}

void TDreamDesigner::SendToBack()
{
    if (SelectedControls().empty())
        return;
    Step([this] {
        const std::vector<TControl *> List = SelectedControls();
        // Backwards, so the selected controls keep their order among themselves.
        for (auto It = List.rbegin(); It != List.rend(); ++It)
            (*It)->SendToBack();
    });
}

String TDreamDesigner::UniqueName(const String &ClassName) const
{
    // A leading T or t is stripped only when more characters follow: "TButton" gives Base
    // "Button", while "T" stays "T".
    String Base = ClassName.size() > 1 && (ClassName[0] == 'T' || ClassName[0] == 't') ? ClassName.substr(1)
                                                                                        : ClassName;
    if (Base.empty() || !IsValidIdent(Base))
        Base = "Component";
    for (int N = 1;; ++N) {
        const String Name = Base + IntToStr(N);
        // Names are tried from 1 upward, skipping the form's own name case-insensitively; without
        // a form the first candidate, such as "Button1", is answered.
        if (!FForm || (!FForm->FindComponent(Name) && !SameText(FForm->Name(), Name)))
            return Name;
    }
}

TComponent *TDreamDesigner::PlaceComponent(const String &ClassName, TWinControl *Parent, TRect Bounds)
{
    if (!FForm)
        return nullptr;
    const TClassInfo *Class = GetClass(ClassName);
    // Refuses unknown classes, classes without a factory, designers, non-components and forms,
    // before any step is begun.
    if (!Class || !Class->NewComponent || Class->InheritsFrom(TDreamDesigner::StaticClass()) ||
        !Class->InheritsFrom(TComponent::StaticClass()) || Class->InheritsFrom(TCustomForm::StaticClass()))
        throw EDesignError("Cannot place a component of class " + ClassName);
    TComponent *Placed = nullptr;
    Step([&] {
        // Held in a unique_ptr until the end, so a throw while naming, parenting or sizing deletes
        // the new component before the step is undone.
        std::unique_ptr<TComponent> C(Class->NewComponent(FForm));
        C->SetName(UniqueName(ClassName));
        if (auto *Control = dynamic_cast<TControl *>(C.get())) {
            Control->SetParent(Parent ? Parent : FForm);
            // PlacementBounds gives the final bounds, so snapping is applied there.
            Control->SetBoundsRect(FSurface->PlacementBounds(*Control, Bounds));
        }
        Placed = C.release();
    });
    Select(Placed);
    return Placed;
}

void TDreamDesigner::MoveSelection(int DX, int DY)
{
    // Empty selections and zero amounts return early, so they record no empty undo step.
    if (SelectedControls().empty() || (DX == 0 && DY == 0))
        return;
    Step([&] {
        for (TControl *C : SelectedControls())
            C->SetBounds(C->Left() + DX, C->Top() + DY, C->Width(), C->Height());
    });
}

void TDreamDesigner::SizeSelection(int DW, int DH)
{
    if (SelectedControls().empty() || (DW == 0 && DH == 0))
        return;
    Step([&] {
        for (TControl *C : SelectedControls())
            C->SetBounds(C->Left(), C->Top(), std::max(0, C->Width() + DW), std::max(0, C->Height() + DH));
    });
}

void TDreamDesigner::SetSelectionProperty(const String &Path, const String &Text)
{
    if (FSelection.empty())
        return;
    Step([&] {
        // A failure on any component restores the whole step, including components already
        // changed.
        for (TComponent *C : FSelection)
            SetPropText(C, Path, Text);
    });
}
