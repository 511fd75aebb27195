/*
 * Two stacks of snapshots. Push records the state before a change and forgets redo. Undo and Redo
 * swap the current state between the lists, and PopLast takes back a step without keeping one.
 */
#include "DesignUndo.h"

void TDesignUndo::Push(TDesignSnapshot Before)
{
    FUndo.push_back(std::move(Before));
    if (FUndo.size() > MaxSteps)
        FUndo.pop_front();
    FRedo.clear();
}

TDesignSnapshot TDesignUndo::Undo(TDesignSnapshot Current)
{
    // The undo list must not be empty here; check CanUndo first.
    TDesignSnapshot S = std::move(FUndo.back());
    FUndo.pop_back();
    FRedo.push_back(std::move(Current));
    return S;
}

TDesignSnapshot TDesignUndo::Redo(TDesignSnapshot Current)
{
    TDesignSnapshot S = std::move(FRedo.back());
    FRedo.pop_back();
    FUndo.push_back(std::move(Current));
    return S;
}

TDesignSnapshot TDesignUndo::PopLast()
{
    TDesignSnapshot S = std::move(FUndo.back());
    FUndo.pop_back();
    return S;
}

void TDesignUndo::Clear()
{
    FUndo.clear();
    FRedo.clear();
}
