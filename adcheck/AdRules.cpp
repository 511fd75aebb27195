/*
 * Measures a TAdAnimation against a TAdPreset and renders the results. CheckAnimation runs one
 * check for each limit the preset sets, in a fixed order. Each check builds a TRuleResult holding
 * the limit and the measurement as text, and the short-delay warning is always appended last.
 * Durations come from PassDuration, TotalDuration and MotionDuration, which all use the delays
 * browsers show; flash counts come from CountFlashes. ReportText and ReportJson turn finished
 * reports into tables or JSON, numbering frames from 1.
 */
#include "AdRules.h"

#include "Flash.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

// Example: delays of 10, 50 and 200 ms count as 100 + 50 + 200 = 350 ms.
int64_t PassDuration(const TAdAnimation &A)
{
    int64_t Sum = 0;
    for (const TAdFrame &F : A.Frames)
        Sum += ShownDelay(F.Delay);
    return Sum;
}

int64_t TotalDuration(const TAdAnimation &A)
{
    // Plays 3 with a 350 ms pass gives 1050 ms; Plays 0 gives -1, meaning forever.
    return A.Plays == 0 ? -1 : PassDuration(A) * A.Plays;
}

bool TCheckReport::Passed() const
{
    // Only Fail results make the report fail; Warn results do not.
    return std::none_of(Results.begin(), Results.end(), [](const TRuleResult &R) { return R.Status == TRuleStatus::Fail; });
}

namespace {

String Seconds(int64_t Milliseconds)
{
    if (Milliseconds < 0)
        return "forever";
    char Text[32];
    // %g drops trailing zeros: 1500 gives "1.5 s" and 15000 gives "15 s".
    std::snprintf(Text, sizeof Text, "%g s", double(Milliseconds) / 1000.0);
    return Text;
}

String Thousands(int64_t N)
{
    String Digits = std::to_string(N), Out;
    for (size_t I = 0; I < Digits.size(); ++I) {
        // A comma goes before each digit that has a multiple of three digits after it, so 1234567
        // becomes 1,234,567.
        if (I > 0 && (Digits.size() - I) % 3 == 0)
            Out += ',';
        Out += Digits[I];
    }
    return Out;
}

TRuleResult Bytes(const TAdAnimation &A, int64_t Max)
{
    TRuleResult R{"bytes", "at most " + Thousands(Max) + " bytes", Thousands(A.FileBytes) + " bytes"};
    R.Status = A.FileBytes <= Max ? TRuleStatus::Pass : TRuleStatus::Fail;
    return R;
}

TRuleResult Size(const TAdAnimation &A, const std::vector<std::pair<int, int>> &Sizes)
{
    String Limit = "one of";
    for (const auto &[W, H] : Sizes)
        Limit += " " + std::to_string(W) + "x" + std::to_string(H);
    TRuleResult R{"size", Limit, std::to_string(A.Width) + "x" + std::to_string(A.Height)};
    // Width and height must match a listed pair exactly.
    const bool Known = std::find(Sizes.begin(), Sizes.end(), std::make_pair(A.Width, A.Height)) != Sizes.end();
    R.Status = Known ? TRuleStatus::Pass : TRuleStatus::Fail;
    return R;
}

String PlaysText(const TAdAnimation &A)
{
    return A.Plays == 0 ? String("loops forever") : std::to_string(A.Plays) + (A.Plays == 1 ? " play" : " plays");
}

TRuleResult Duration(const TAdAnimation &A, int64_t Max)
{
    const int64_t Total = TotalDuration(A);
    TRuleResult R{"duration", "at most " + Seconds(Max) + ", every play counted",
                  Seconds(Total) + " (" + PlaysText(A) + ", " + Seconds(PassDuration(A)) + " a play)"};
    // A banner that plays forever has a Total of -1 and always fails.
    R.Status = Total >= 0 && Total <= Max ? TRuleStatus::Pass : TRuleStatus::Fail;
    return R;
}

TRuleResult Plays(const TAdAnimation &A, int Max)
{
    TRuleResult R{"plays", "at most " + std::to_string(Max), PlaysText(A)};
    // Plays 0 (forever) fails whatever Max is.
    R.Status = A.Plays > 0 && A.Plays <= Max ? TRuleStatus::Pass : TRuleStatus::Fail;
    return R;
}

// Each frame of a moving banner stays at least 1000/rate ms (a single still frame moves not).
TRuleResult FrameRate(const TAdAnimation &A, int Rate)
{
    // Ceiling division: rate 30 gives (1000 + 29) / 30 = 34 ms, so a 33 ms delay fails.
    const int Min = (1000 + Rate - 1) / Rate;
    TRuleResult R{"frame-rate", "at most " + std::to_string(Rate) + " frames a second: every delay at least " +
                                    std::to_string(Min) + " ms"};
    int Shortest = -1;
    // The raw delay is compared, not ShownDelay, so a 10 ms delay that browsers show as 100 ms is
    // still listed. With fewer than two frames the loop does not run and Shortest stays -1.
    for (size_t I = 0; I < A.Frames.size() && A.Frames.size() > 1; ++I) {
        const int D = A.Frames[I].Delay;
        Shortest = Shortest < 0 ? D : std::min(Shortest, D);
        if (D < Min)
            R.Frames.push_back(int(I));
    }
    R.Measured = Shortest < 0 ? String("a still picture") : "shortest delay " + std::to_string(Shortest) + " ms";
    R.Status = R.Frames.empty() ? TRuleStatus::Pass : TRuleStatus::Fail;
    return R;
}

void Flashes(const TAdAnimation &A, int Max, std::vector<TRuleResult> &Results)
{
    const TFlashResult F = CountFlashes(A);
    const String Limit = "at most " + std::to_string(Max) + " in any one second";
    // General and red flashes are judged against the same Max and give two results. Their frames
    // are attached only when the count fails.
    for (const auto &[Rule, Count] : {std::pair{"flashes", F.General}, std::pair{"red-flashes", F.Red}}) {
        TRuleResult R{Rule, Limit, std::to_string(Count.Flashes) + " in the worst second"};
        if (Count.Flashes > Max) {
            R.Status = TRuleStatus::Fail;
            R.Frames = Count.Frames;
        }
        Results.push_back(R);
    }
}

TRuleResult Motion(const TAdAnimation &A, int64_t Max)
{
    const int64_t Moving = MotionDuration(A);
    TRuleResult R{"motion", "moves at most " + Seconds(Max) + " (no way to pause it)",
                  Moving == 0 ? String("stands still") : Moving < 0 ? String("moves forever") : "moves for " + Seconds(Moving)};
    // Motion only warns: exceeding Max, or moving forever, gives Warn, never Fail.
    R.Status = Moving >= 0 && Moving <= Max ? TRuleStatus::Pass : TRuleStatus::Warn;
    return R;
}

TRuleResult ShortDelays(const TAdAnimation &A)
{
    TRuleResult R{"short-delay", "delays of " + std::to_string(ShortDelayLimit) + " ms or more (shorter show as 100 ms)"};
    // Added for every check. Like FrameRate, it skips banners with fewer than two frames.
    for (size_t I = 0; I < A.Frames.size() && A.Frames.size() > 1; ++I)
        if (A.Frames[I].Delay < ShortDelayLimit)
            R.Frames.push_back(int(I));
    R.Measured = R.Frames.empty() ? String("none shorter") : std::to_string(R.Frames.size()) + " shorter";
    R.Status = R.Frames.empty() ? TRuleStatus::Pass : TRuleStatus::Warn;
    return R;
}

const char *StatusName(TRuleStatus S)
{
    // Failures are upper case so they stand out in text; ReportJson lowercases them.
    return S == TRuleStatus::Pass ? "pass" : S == TRuleStatus::Warn ? "warn" : "FAIL";
}

String JsonString(const String &Text)
{
    String Out = "\"";
    for (const char C : Text) {
        if (C == '"' || C == '\\')
            Out += String("\\") + C;
        else if (static_cast<unsigned char>(C) < 0x20) {
            char Buffer[8];
            std::snprintf(Buffer, sizeof Buffer, "\\u%04x", C);
            Out += Buffer;
        } else
            Out += C;
    }
    return Out + "\"";
}

} // namespace

int64_t MotionDuration(const TAdAnimation &A)
{
    const size_t N = A.Frames.size();
    // Compares whole pixel buffers, so a single changed byte counts as a change.
    auto Differs = [&](size_t From, size_t To) { return A.Frames[From].Rgb != A.Frames[To].Rgb; };
    int64_t Last = 0, Time = 0;
    for (size_t I = 0; I < N; ++I) {
        // Last ends as the start time of the last frame that differs from the frame before it.
        // Example: frames A, B, B of 100 ms each give Last = 100.
        if (I > 0 && Differs(I - 1, I))
            Last = Time;
        Time += ShownDelay(A.Frames[I].Delay);
    }
    // True when wrapping from the last frame back to the first changes the picture.
    const bool Loops = N > 1 && Differs(N - 1, 0);
    if (Last == 0 && !Loops)
        return 0;
    // Continuing the example with Plays 2: one whole pass of 300 ms plus 100 gives 400 ms. Plays 0
    // gives -1 because the banner moves forever.
    if (A.Plays == 0)
        return -1;
    // The last play ends on its last change; the plays before run whole.
    return PassDuration(A) * (A.Plays - 1) + Last;
}

int FittingPlays(const TAdPreset &Preset, int64_t Pass)
{
    // With no limit on plays or on time, the result is 0, meaning forever.
    if (!Preset.MaxPlays && !Preset.MaxDuration)
        return 0;
    int64_t Plays = Preset.MaxPlays ? *Preset.MaxPlays : INT32_MAX;
    // MaxPlays 3, MaxDuration 15000 and a 4000 ms pass give min(3, 3) = 3. An 8000 ms pass gives
    // 1. A 20000 ms pass gives 0, which the clamp raises to 1. A zero pass leaves only MaxPlays,
    // or INT32_MAX clamped to 65536.
    if (Preset.MaxDuration && Pass > 0)
        Plays = std::min(Plays, *Preset.MaxDuration / Pass);
    return int(std::clamp<int64_t>(Plays, 1, 65536));
}

TCheckReport CheckAnimation(const TAdAnimation &A, const TAdPreset &Preset)
{
    // Source is left empty for the caller to fill. Results appear in the order the checks run
    // below.
    TCheckReport Report{{}, Preset.Name, Preset.Title, {}};
    std::vector<TRuleResult> &R = Report.Results;
    if (Preset.MaxBytes)
        R.push_back(Bytes(A, *Preset.MaxBytes));
    if (!Preset.Sizes.empty())
        R.push_back(Size(A, Preset.Sizes));
    if (Preset.MaxDuration)
        R.push_back(Duration(A, *Preset.MaxDuration));
    if (Preset.MaxPlays)
        R.push_back(Plays(A, *Preset.MaxPlays));
    if (Preset.MaxFrameRate)
        R.push_back(FrameRate(A, *Preset.MaxFrameRate));
    if (Preset.MaxFlashes)
        Flashes(A, *Preset.MaxFlashes, R);
    if (Preset.MaxMotion)
        R.push_back(Motion(A, *Preset.MaxMotion));
    // The short-delay warning is added whatever the preset holds.
    R.push_back(ShortDelays(A));
    return Report;
}

String FrameList(const std::vector<int> &Frames)
{
    String Text;
    // Indices are 0-based in the results and shown from 1; only the first 20 are listed.
    for (size_t I = 0; I < Frames.size() && I < 20; ++I)
        Text += (I ? ", " : "") + std::to_string(Frames[I] + 1);
    if (Frames.size() > 20)
        Text += ", ...";
    return Text;
}

String ReportText(const TCheckReport &Report, bool Aligned)
{
    std::ostringstream S;
    S << Report.Source << ": " << Report.Preset << (Report.Title.empty() ? "" : " (" + Report.Title + ")") << ": "
      << (Report.Passed() ? "passes" : "FAILS") << '\n';
    // Column widths start at 4 and 8 and grow to the longest rule name and measurement, so the
    // aligned columns line up.
    size_t Rule = 4, Measured = 8;
    for (const TRuleResult &R : Report.Results) {
        Rule = std::max(Rule, R.Rule.size());
        Measured = std::max(Measured, R.Measured.size());
    }
    // Pads with spaces to width W; a longer text is left as it is.
    auto Pad = [](const String &T, size_t W) { return T + String(W > T.size() ? W - T.size() : 0, ' '); };
    for (const TRuleResult &R : Report.Results) {
        if (Aligned)
            S << "  " << Pad(StatusName(R.Status), 5) << Pad(R.Rule, Rule + 2) << Pad(R.Measured, Measured + 2) << R.Limit;
        else
            S << StatusName(R.Status) << "  " << R.Rule << ": " << R.Measured << " (" << R.Limit << ")";
        if (!R.Frames.empty())
            S << "; frames " << FrameList(R.Frames);
        S << '\n';
    }
    return S.str();
}

String ReportJson(const std::vector<TCheckReport> &Reports)
{
    std::ostringstream S;
    S << "[";
    for (size_t I = 0; I < Reports.size(); ++I) {
        const TCheckReport &Rep = Reports[I];
        // Title is not written; each object holds file, preset, passed and rules.
        S << (I ? ",\n " : "") << "{\"file\": " << JsonString(Rep.Source) << ", \"preset\": " << JsonString(Rep.Preset)
          << ", \"passed\": " << (Rep.Passed() ? "true" : "false") << ", \"rules\": [";
        for (size_t J = 0; J < Rep.Results.size(); ++J) {
            const TRuleResult &R = Rep.Results[J];
            S << (J ? ", " : "") << "{\"rule\": " << JsonString(R.Rule) << ", \"result\": \"" << LowerCase(StatusName(R.Status))
              << "\", \"measured\": " << JsonString(R.Measured) << ", \"limit\": " << JsonString(R.Limit)
              << ", \"frames\": [";
            for (size_t K = 0; K < R.Frames.size(); ++K)
                S << (K ? ", " : "") << R.Frames[K] + 1;
            S << "]}";
        }
        S << "]}";
    }
    S << "]\n";
    return S.str();
}
