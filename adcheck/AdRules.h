// The checks of a banner against an ad rule set: one result per rule of the set, with the limit,
// what the banner measures and the frames that break it.
#pragma once

#include "AdAnimation.h"
#include "AdPresets.h"

#include <vector>

enum class TRuleStatus { Pass, Warn, Fail };

struct TRuleResult {
    String Rule = {}; // bytes, size, duration, plays, frame-rate, flashes, red-flashes, motion, short-delay
    String Limit = {};    // in words
    String Measured = {}; // in words
    TRuleStatus Status = TRuleStatus::Pass;
    std::vector<int> Frames = {}; // from 0, the frames that break the rule
};

struct TCheckReport {
    String Source; // the file checked
    String Preset;
    String Title;
    std::vector<TRuleResult> Results;
    bool Passed() const;
};

TCheckReport CheckAnimation(const TAdAnimation &A, const TAdPreset &Preset);

// How long the banner keeps moving: from its start to the last frame that differs from the one
// before it, every play counted; -1 when it moves forever, 0 when it stands still.
int64_t MotionDuration(const TAdAnimation &A);

// The largest play count (0 forever) that keeps Preset's limits on plays and playing time for
// one play of PassDuration milliseconds; at least 1.
int FittingPlays(const TAdPreset &Preset, int64_t PassDuration);

// "FAIL"/"pass"/"warn" tables for people, and the same as JSON. Unaligned, each rule's line
// reads "pass  rule: measured (limit)", for proportional fonts.
String ReportText(const TCheckReport &Report, bool Aligned = true);
String ReportJson(const std::vector<TCheckReport> &Reports);
// Frames listed from 1, as the designer numbers them: "2, 5, 7" (at most 20, then "...").
String FrameList(const std::vector<int> &Frames);
