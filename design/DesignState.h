// The designed form's state as a form stream: which components belong to the user, what is
// written for them, and how a state is put back onto the live form.
#pragma once

#include "platform/core/Classes.h"

#include <functional>

class TStream;

// The classic order of a form's children in its stream: its components that have no parent
// control (non-visual ones and the designer) first, in owner order, then its controls.
void GetFormChildren(TComponent *Form, const TGetChildProc &Proc, TComponent *Root);

// Copies the published values of Source's own properties into Target (same class): ordinal,
// float and string properties, and sub-objects by Assign, where Source stores them. Events,
// component references, the name,
// Visible and properties never stored (ClientWidth...) are left alone.
void CopyOwnProperties(TPersistent *Source, TPersistent *Target);

// Destroys every component Form owns for which Keep answers false, first created first.
void DestroyOwned(TComponent *Form, const std::function<bool(TComponent *)> &Keep);
