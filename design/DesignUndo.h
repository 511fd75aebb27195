// The designer's undo and redo lists: each step keeps the whole designed state from before the
// change (the form stream against the fresh form, so it is small) and the names then selected.
#pragma once

#include "platform/core/SysUtils.h"

#include <deque>
#include <vector>

struct TDesignSnapshot {
    String State;
    std::vector<String> Selected;
};

class TDesignUndo {
public:
    // The oldest steps are dropped beyond this many.
    static constexpr size_t MaxSteps = 200;

    bool CanUndo() const { return !FUndo.empty(); }
    bool CanRedo() const { return !FRedo.empty(); }
    // A change is about to happen: Before becomes the newest undo step; redo is forgotten.
    void Push(TDesignSnapshot Before);
    // Takes back the newest step, answering the state to restore; Current goes to the other list.
    TDesignSnapshot Undo(TDesignSnapshot Current);
    TDesignSnapshot Redo(TDesignSnapshot Current);
    // Takes the newest undo step back out (a change that failed is rolled back to it).
    TDesignSnapshot PopLast();
    void Clear();

private:
    std::deque<TDesignSnapshot> FUndo;
    std::deque<TDesignSnapshot> FRedo;
};
