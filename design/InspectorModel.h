// What the inspector shows and how it edits, without a window: the rows of the published
// properties the inspected objects have in common, sorted by name, with sub-objects and sets
// expanded on demand, their values as text, and edits that change every inspected object or none.
#pragma once

#include "platform/core/Properties.h"

#include <functional>
#include <set>
#include <vector>

// How a row's value is edited.
enum TInspectorEditor {
    ieText,      // typed: strings, numbers, floats, sets
    ieList,      // typed or chosen from a list: enumerations, booleans, references, named integers
    ieColor,     // a colour name or number, or the colour dialog
    ieFont,      // the font dialog; expands into the font's properties
    iePicture,   // a picture or graphic loaded from a picture file, or cleared
    ieStrings,   // the string list editor
    ieDialog,    // a sub-object with a registered property editor (DesignEditors.h)
    ieObject,    // another sub-object: expands only
    ieReadOnly,  // shown, not edited
};

struct TInspectorRow {
    String Path;           // dotted from the inspected object: "Font.Color", "Font.Style.fsBold"
    String Name;           // the last part of Path
    int Depth = 0;         // 0 for the inspected objects' own properties
    TPropKind Kind = pkInteger;
    TInspectorEditor Editor = ieText;
    bool Expandable = false;
    bool Expanded = false;
    int SetElement = -1;   // a set's element shown as True/False: its ordinal; -1 otherwise
};

// One edit of one property of the inspected objects.
struct TPropertyChange {
    std::vector<TPersistent *> Objects;
    String Path;                 // the property changed ("Font.Style" for a set element)
    std::vector<String> Before;  // each object's value as text before the change
    String After;                // the first object's value as text after it (when it succeeded)
};

class TInspectorModel {
public:
    // Shows the common properties of List (null entries are skipped).
    void SetObjects(const std::vector<TPersistent *> &List);
    const std::vector<TPersistent *> &Objects() const { return FObjects; }
    // Drops Object (it is being destroyed).
    void Forget(TPersistent *Object);
    // Events are not shown when HideEvents is set.
    bool HideEvents() const { return FHideEvents; }
    void SetHideEvents(bool Value);

    const std::vector<TInspectorRow> &Rows() const { return FRows; }
    int RowCount() const { return int(FRows.size()); }
    // The row of Path (case-insensitive), or -1.
    int FindRow(std::string_view Path) const;
    void SetExpanded(int Row, bool Value);

    // The row's value when every object has the same one, else "".
    String ValueText(int Row) const;
    // The list a row's drop-down offers.
    std::vector<String> Values(int Row) const;
    // The first object's sub-object at a row of a sub-object (the font, the picture, the lines).
    TPersistent *SubObject(int Row) const;
    // The property editor of a row of a class type (DesignEditors.h), or null.
    const struct TPropertyEditor *PropertyEditor(int Row) const;

    // Sets the row's property of every object from Text: all take it, or none has changed and
    // the property's error is raised (EConvertError, EPropertyError, EComponentError...).
    void SetValue(int Row, const String &Text);
    // Changes the sub-object at the row of every object with Apply (a font, picture or string
    // list editor's result), as one change.
    void ApplyToSubObjects(int Row, const std::function<void(TPersistent *SubObject)> &Apply);

    // Around every change: before anything is changed, and after, with whether it succeeded.
    std::function<void(const TPropertyChange &)> OnBeforeChange;
    std::function<void(const TPropertyChange &, bool Succeeded)> OnAfterChange;

private:
    void Rebuild();
    void AddRows(const std::vector<TObject *> &Level, const String &Prefix, int Depth);
    void AddSetRows(const TPropInfo &Prop, const String &Path, int Depth);
    const TInspectorRow &RowAt(int Row) const;
    String TextOf(TObject *Object, const TInspectorRow &R) const;
    String SetElementText(TObject *Object, const TInspectorRow &R, bool Value) const;
    TPropertyChange BeginChange(const TInspectorRow &R) const;
    void Changed(TPropertyChange &Change, bool Succeeded);

    std::vector<TPersistent *> FObjects;
    std::vector<TInspectorRow> FRows;
    std::set<String> FExpanded;
    bool FHideEvents = false;
};

// The path of the set a set element row belongs to ("Font.Style" of "Font.Style.fsBold").
String SetPathOf(const TInspectorRow &Row);
