// TDreamDesigner: the run-time form designer. It lives on the form it designs (its owner), and
// while it is active the form and everything on it are being designed: mouse and keys reach the
// designer instead of the controls, the palette, alignment palette and inspector are shown, and
// every design change can be undone.
//
// The designer is part of the form, never one of the user's components: it is not offered on the
// palette, not selected, not copied, and streams only as the inherited component of the form.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/core/StringList.h"

#include <functional>
#include <memory>
#include <vector>

class TReader;
class TStream;
class TDesignSurface;
class TDesignUndo;
class TDreamDesigner;
class TFormDesigner;

// Which palette pages the designer shows and which classes it never offers.
class TPaletteOptions : public TPersistent {
    PLAKORA_CLASS(TPaletteOptions, TPersistent)
public:
    TPaletteOptions();
    bool CustomizePalette() const { return FCustomizePalette; }
    void SetCustomizePalette(bool Value) { FCustomizePalette = Value; }
    bool UseActiveX() const { return FUseActiveX; }
    void SetUseActiveX(bool Value) { FUseActiveX = Value; }
    bool OnlyDefinedItems() const { return FOnlyDefinedItems; }
    void SetOnlyDefinedItems(bool Value) { FOnlyDefinedItems = Value; }
    // Lines "Page" or "Page=TClass1,TClass2" in page order, and "Hidden=TClass1,TClass2,".
    TStringList *PredefinedPages() const { return FPredefinedPages.get(); }
    void SetPredefinedPages(TStringList *Value) { FPredefinedPages->Assign(Value); }
    void Assign(TPersistent *Source) override;

private:
    bool FCustomizePalette = false;
    bool FUseActiveX = false;
    bool FOnlyDefinedItems = false;
    std::unique_ptr<TStringList> FPredefinedPages;
};

class TInspectorOptions : public TPersistent {
    PLAKORA_CLASS(TInspectorOptions, TPersistent)
public:
    // True: the inspector shows properties only, no events.
    bool HideEvents() const { return FHideEvents; }
    void SetHideEvents(bool Value) { FHideEvents = Value; }
    void Assign(TPersistent *Source) override;

private:
    bool FHideEvents = false;
};

// The tool windows the designer shows while it is active (palette, alignment palette, inspector).
// The designer owns one; tests and the program may give their own.
class TDesignerTools {
public:
    virtual ~TDesignerTools() = default;
    // Shows or hides the tools as the designer's settings ask (Active false hides them all).
    virtual void Update(TDreamDesigner &Designer, bool Active) = 0;
    // The selection or a designed property changed.
    virtual void SelectionChanged(TDreamDesigner &Designer) {}
    virtual void DesignChanged(TDreamDesigner &Designer) {}
    // The class to place changed (a placement ends it).
    virtual void PlacingChanged(TDreamDesigner &Designer) {}
};

class TDreamDesigner : public TComponent {
    PLAKORA_CLASS(TDreamDesigner, TComponent)
public:
    // The designed form is AOwner, which must be a form.
    explicit TDreamDesigner(TComponent *AOwner);
    ~TDreamDesigner() override;

    TCustomForm *Form() const { return FForm; }

    // ---- switching on and off ---------------------------------------------------------------
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // Ctrl+F12 style hot keys: StartHotKey switches on, StopHotKey off. Answers whether Key with
    // Shift was one of them (and acted on).
    bool HotKey(uint16_t Key, TShiftState Shift);

    // ---- settings ---------------------------------------------------------------------------
    bool AllowUndo() const { return FAllowUndo; }
    void SetAllowUndo(bool Value);
    bool ShowInspector() const { return FShowInspector; }
    void SetShowInspector(bool Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    bool ShowHints() const { return FShowHints; }
    void SetShowHints(bool Value);
    bool ShowAlignPalette() const { return FShowAlignPalette; }
    void SetShowAlignPalette(bool Value);
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    bool SnapToGrid() const { return FSnapToGrid; }
    void SetSnapToGrid(bool Value) { FSnapToGrid = Value; }
    // Grid steps in pixels, 1 to MaxGridStep (EPropertyError outside).
    int GridStepX() const { return FGridStepX; }
    void SetGridStepX(int Value);
    int GridStepY() const { return FGridStepY; }
    void SetGridStepY(int Value);
    static constexpr int MaxGridStep = 100;
    bool ToolsOnTop() const { return FToolsOnTop; }
    void SetToolsOnTop(bool Value);
    TShortCut StartHotKey() const { return FStartHotKey; }
    void SetStartHotKey(TShortCut Value) { FStartHotKey = Value; }
    TShortCut StopHotKey() const { return FStopHotKey; }
    void SetStopHotKey(TShortCut Value) { FStopHotKey = Value; }
    TPaletteOptions *PaletteOptions() const { return FPaletteOptions.get(); }
    void SetPaletteOptions(TPaletteOptions *Value) { FPaletteOptions->Assign(Value); }
    TInspectorOptions *InspectorOptions() const { return FInspectorOptions.get(); }
    void SetInspectorOptions(TInspectorOptions *Value) { FInspectorOptions->Assign(Value); }
    // Class names whose components the user may not change; kept and streamed, empty here.
    TStringList *LimitInfos() const { return FLimitInfos.get(); }
    void SetLimitInfos(TStringList *Value) { FLimitInfos->Assign(Value); }

    // ---- selection ---------------------------------------------------------------------------
    int SelectionCount() const { return int(FSelection.size()); }
    const std::vector<TComponent *> &Selection() const { return FSelection; }
    bool IsSelected(const TComponent *C) const;
    // Selects C alone, or adds it (Add); ToggleSelection adds or takes it out. Components that are
    // not designable are ignored.
    void Select(TComponent *C, bool Add = false);
    void ToggleSelection(TComponent *C);
    void SetSelection(const std::vector<TComponent *> &List);
    void ClearSelection();
    void SelectAll();
    // The selected controls, in selection order.
    std::vector<TControl *> SelectedControls() const;
    // A component the user made on the form: owned by it and not a designer.
    bool IsDesignable(const TComponent *C) const;

    // ---- design operations (each one undoable step) ----------------------------------------
    // Undo and Redo put a recorded state back: the components are made anew (pointers to the old
    // ones do not survive) and the selection is found again by name.
    void Undo();
    void Redo();
    // Forgets every step (the form now shows another state).
    void ClearUndo();
    bool CanUndo() const;
    bool CanRedo() const;
    void CutToClipboard();
    void CopyToClipboard();
    // Pastes the components of the clipboard's text form onto the form, renaming clashing names;
    // EDesignError and nothing changed when the text is not a form's components.
    void PasteFromClipboard();
    // The components the last paste created, in order.
    const std::vector<TComponent *> &LastPasted() const { return FLastPasted; }
    void DeleteSelection();
    void BringToFront();
    void SendToBack();

    // The class the next click or drag on the form places (the palette's choice); empty while
    // selecting. EDesignError for a class the palette does not offer.
    const String &PlacingClass() const { return FPlacingClass; }
    void SetPlacingClass(const String &ClassName);

    // Places a new component of ClassName on Parent (the form when null) with the given bounds
    // (snapped when SnapToGrid), named uniquely, and selects it; answers it.
    TComponent *PlaceComponent(const String &ClassName, TWinControl *Parent, TRect Bounds);
    // Moves or sizes the selected controls by the given amounts as one step.
    void MoveSelection(int DX, int DY);
    void SizeSelection(int DW, int DH);
    // Sets a property of the selected components from text as one step (the inspector's way).
    void SetSelectionProperty(const String &Path, const String &Text);

    // Undo steps around a change made from outside (the inspector, the alignment palette):
    // BeginChange records the state, EndChange keeps the step and reports the change.
    // CancelChange puts the recorded state back; DropChange forgets it when nothing changed.
    void BeginChange();
    void EndChange();
    void CancelChange();
    void DropChange();
    // Reports a design change made without a step (OnChange, tools).
    void Modified();
    // A name not yet used on the form: the class name without its T and the first free number.
    String UniqueName(const String &ClassName) const;

    // ---- the form's state -------------------------------------------------------------------
    // Writes the form as a form resource named ResName (upper-cased), as a descendant of
    // Reference (a freshly made form of the same class) when given.
    void SaveToStream(TStream &Stream, const String &ResName, TComponent *Reference);
    // Replaces the form's components and own properties with the state read from the stream's
    // position (with or without resource header). The state is that of Reference plus the
    // stream's differences; the designer keeps its own settings. A designer in the stream never
    // stays. EReadError on damaged input, and the form is left empty then.
    void LoadFromStream(TStream &Stream, TComponent *Reference);

    // Makes the fresh form that snapshots are written against; the default creates one of the
    // form's class with no owner.
    std::function<TComponent *()> OnCreateReference;
    // That fresh form, made at the first call and kept (it is only read); null without a form.
    TComponent *Reference();

    // Tool windows; the designer starts with the standard ones (DesignerTools.h).
    void SetTools(std::unique_ptr<TDesignerTools> Tools);
    TDesignerTools *Tools() const { return FTools.get(); }

    // The host's designer of the form's code (FormDesigner.h), not owned; null when the host has
    // none.
    TFormDesigner *FormDesigner() const { return FFormDesigner; }
    void SetFormDesigner(TFormDesigner *Value) { FFormDesigner = Value; }

    // What handles mouse and keys on the form, and the marks it draws.
    TDesignSurface *Surface() const { return FSurface.get(); }

    TNotifyEvent OnChange;            // a design change
    TNotifyEvent OnSelectionChange;   // the selection changed
    TKeyEvent OnKeyDown;              // a key the designer is about to handle; Key 0 swallows it

    void Notification(TComponent *AComponent, TOperation Operation) override;
    void ReadState(TReader &Reader) override;

private:
    friend class TDesignSurface;
    void SelectionChanged();
    void ToolsChanged();
    // Runs Change as one undoable step; on an exception the state before is restored.
    void Step(const std::function<void()> &Change);
    std::vector<TComponent *> TopLevelSelection() const;

    TCustomForm *FForm = nullptr;
    bool FActive = false;
    bool FAllowUndo = true;
    bool FShowInspector = true;
    bool FShowCaptions = false;
    bool FShowHints = false;
    bool FShowAlignPalette = false;
    bool FShowGrid = true;
    bool FSnapToGrid = true;
    int FGridStepX = 8;
    int FGridStepY = 8;
    bool FToolsOnTop = false;
    TShortCut FStartHotKey = 0;
    TShortCut FStopHotKey = 0;
    std::unique_ptr<TPaletteOptions> FPaletteOptions;
    std::unique_ptr<TInspectorOptions> FInspectorOptions;
    std::unique_ptr<TStringList> FLimitInfos;
    std::vector<TComponent *> FSelection;
    std::vector<TComponent *> FLastPasted;
    String FPlacingClass;
    std::unique_ptr<TDesignUndo> FUndo;
    std::unique_ptr<TDesignSurface> FSurface;
    std::unique_ptr<TDesignerTools> FTools;
    std::unique_ptr<TComponent> FReference;
    TFormDesigner *FFormDesigner = nullptr;
    bool FLoadingState = false; // LoadFromStream is reading a state into the form
};

// A design operation the designer refuses (bad clipboard text, unknown class...).
PLAKORA_EXCEPTION(EDesignError, Exception);
