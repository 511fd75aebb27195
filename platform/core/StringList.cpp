/*
 * Implements TStrings, which builds every list operation on a small set of virtual storage
 * methods, and TStringList, which supplies that storage. The storage methods are Count, Get,
 * Insert, Delete, Clear, GetObject and PutObject; on top of them TStrings adds name=value lookup,
 * text and delimited conversion, moving, streaming and assignment. TStringList keeps string/object
 * pairs in a vector. When Sorted is set it keeps them in order, with the binary search Find and a
 * duplicates rule, and it can delete its objects when they leave. A nesting counter kept by
 * BeginUpdate and EndUpdate silences TStringList's per-change notifications while any update is
 * open; the outermost EndUpdate reports through SetUpdateState.
 */
#include "StringList.h"

#include "Filer.h"
#include "Properties.h"

#include <algorithm>

PLAKORA_PUBLISH(TStrings, P) {}
PLAKORA_PUBLISH(TStringList, P) {}

// ---- TStrings --------------------------------------------------------------------------------

void TStrings::CheckIndex(int Index, int Limit) const
{
    // Limit is exclusive. Insert passes Count()+1 so that inserting at the very end is allowed.
    if (Index < 0 || Index >= Limit)
        throw EStringListError("List index out of bounds (" + IntToStr(Index) + ")");
}

void TStrings::Put(int Index, const String &S)
{
    // The object is read before Delete removes the item. It is then reinserted at the same index
    // with the new string, and the update bracket makes the two steps one change.
    TObject *Object = GetObject(Index);
    BeginUpdate();
    Delete(Index);
    InsertObject(Index, S, Object);
    EndUpdate();
}

int TStrings::Add(const String &S)
{
    const int Index = Count();
    Insert(Index, S);
    return Index;
}

int TStrings::AddObject(const String &S, TObject *AObject)
{
    // Uses the index Add answers, since a sorted descendant may place the string elsewhere than
    // the end.
    const int Index = Add(S);
    PutObject(Index, AObject);
    return Index;
}

void TStrings::InsertObject(int Index, const String &S, TObject *AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings &Strings)
{
    BeginUpdate();
    for (int I = 0; I < Strings.Count(); ++I)
        AddObject(Strings.Get(I), Strings.GetObject(I));
    EndUpdate();
}

void TStrings::Exchange(int Index1, int Index2)
{
    // Both pairs are read before anything is overwritten. Each slot then gets its string and
    // object separately.
    const String S1 = Get(Index1), S2 = Get(Index2);
    TObject *O1 = GetObject(Index1), *O2 = GetObject(Index2);
    BeginUpdate();
    Put(Index1, S2);
    PutObject(Index1, O2);
    Put(Index2, S1);
    PutObject(Index2, O1);
    EndUpdate();
}

void TStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    // NewIndex is checked against the count before the deletion, so it must name an existing slot.
    // CurIndex is checked by Get.
    CheckIndex(NewIndex, Count());
    const String S = Get(CurIndex);
    TObject *Object = GetObject(CurIndex);
    BeginUpdate();
    Delete(CurIndex);
    InsertObject(NewIndex, S, Object);
    EndUpdate();
}

int TStrings::IndexOf(std::string_view S) const
{
    for (int I = 0; I < Count(); ++I)
        if (CompareStrings(Get(I), S) == 0)
            return I;
    return -1;
}

int TStrings::IndexOfName(std::string_view Name) const
{
    for (int I = 0; I < Count(); ++I) {
        const String S = Get(I);
        // Only lines containing the separator have a name. The name part is compared with
        // CompareStrings, so "Key=1" matches "key" when the list ignores case.
        const size_t P = S.find(NameValueSeparator);
        if (P != String::npos && CompareStrings(std::string_view(S).substr(0, P), Name) == 0)
            return I;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject *AObject) const
{
    for (int I = 0; I < Count(); ++I)
        if (GetObject(I) == AObject)
            return I;
    return -1;
}

bool TStrings::Equals(const TStrings &Strings) const
{
    if (Count() != Strings.Count())
        return false;
    for (int I = 0; I < Count(); ++I)
        if (Get(I) != Strings.Get(I))
            return false;
    return true;
}

String TStrings::Text() const
{
    String Result;
    for (int I = 0; I < Count(); ++I)
        Result += Get(I) + LineBreak;
    return Result;
}

void TStrings::SetText(std::string_view Value)
{
    BeginUpdate();
    Clear();
    size_t Start = 0;
    // Each of CR LF, a lone LF or a lone CR ends a line. A final break adds no empty line, but
    // inner empty lines are kept: "a\r\n\r\nb" gives "a", "", "b".
    while (Start < Value.size()) {
        size_t End = Start;
        while (End < Value.size() && Value[End] != '\r' && Value[End] != '\n')
            ++End;
        Add(String(Value.substr(Start, End - Start)));
        if (End < Value.size() && Value[End] == '\r')
            ++End;
        if (End < Value.size() && Value[End] == '\n')
            ++End;
        Start = End;
    }
    EndUpdate();
}

String TStrings::JoinDelimited(char Delim, char Quote) const
{
    // A single empty item is written as two quotes. Text with nothing in it would split back into
    // no items at all, whereas two quotes split back into one empty item.
    if (Count() == 1 && Get(0).empty())
        return String(2, Quote);
    String Result;
    for (int I = 0; I < Count(); ++I) {
        const String S = Get(I);
        const bool Quoted = std::any_of(S.begin(), S.end(), [&](char C) {
            // A byte counts as needing quotes if it is at most a space (controls included), the
            // quote or the delimiter; bytes above 127 never force quotes.
            return (unsigned char)C <= ' ' || C == Quote || C == Delim;
        });
        if (I > 0)
            Result += Delim;
        if (!Quoted) {
            Result += S;
            continue;
        }
        Result += Quote;
        for (char C : S) {
            // Embedded quotes are doubled: a"b becomes "a""b".
            if (C == Quote)
                Result += Quote;
            Result += C;
        }
        Result += Quote;
    }
    return Result;
}

void TStrings::SplitDelimited(std::string_view Value, char Delim, char Quote)
{
    // NUL is not a blank, so it stays in item text instead of separating items.
    auto Blank = [](char C) { return (unsigned char)C <= ' ' && C != '\0'; };
    auto SkipBlanks = [&](size_t &P) {
        while (P < Value.size() && Blank(Value[P]))
            ++P;
    };
    BeginUpdate();
    Clear();
    size_t P = 0;
    SkipBlanks(P);
    while (P < Value.size()) {
        String Item;
        if (Value[P] == Quote) {
            // A quoted item; a doubled quote stands for one.
            for (++P; P < Value.size(); ++P) {
                if (Value[P] == Quote) {
                    // A quote that is not followed by another quote closes the item. A doubled
                    // quote skips the first of the pair and adds the second, so "a""b",c gives a"b
                    // and c. An item with no closing quote runs to the end of the text.
                    if (P + 1 >= Value.size() || Value[P + 1] != Quote) {
                        ++P;
                        break;
                    }
                    ++P;
                }
                Item += Value[P];
            }
        } else {
            // An unquoted item stops at a blank as well as at the delimiter, so "a b" gives two
            // items. Consecutive delimiters give an empty item: "a,,b" gives a, "" and b.
            while (P < Value.size() && !Blank(Value[P]) && Value[P] != Delim)
                Item += Value[P++];
        }
        Add(Item);
        SkipBlanks(P);
        if (P < Value.size() && Value[P] == Delim) {
            ++P;
            SkipBlanks(P);
            if (P == Value.size())
                Add(String()); // a trailing delimiter ends with an empty item
        }
    }
    EndUpdate();
}

String TStrings::Names(int Index) const
{
    const String S = Get(Index);
    const size_t P = S.find(NameValueSeparator);
    // With no separator the name is empty.
    return P == String::npos ? String() : S.substr(0, P);
}

String TStrings::Values(std::string_view Name) const
{
    const int Index = IndexOfName(Name);
    return Index < 0 ? String() : ValueFromIndex(Index);
}

String TStrings::ValueFromIndex(int Index) const
{
    const String S = Get(Index);
    const size_t P = S.find(NameValueSeparator);
    // Everything after the first separator is the value, so "a=b=c" has the value "b=c".
    return P == String::npos ? String() : S.substr(P + 1);
}

void TStrings::SetValue(std::string_view Name, const String &Value)
{
    const int Index = IndexOfName(Name);
    // An empty value deletes the first line with that name, or does nothing if there is none.
    // Otherwise that line is replaced, or a new one appended.
    if (Value.empty()) {
        if (Index >= 0)
            Delete(Index);
        return;
    }
    const String Line = String(Name) + NameValueSeparator + Value;
    if (Index >= 0)
        Put(Index, Line);
    else
        Add(Line);
}

void TStrings::BeginUpdate()
{
    // Only the outermost BeginUpdate reaches SetUpdateState.
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the counter never goes below 0.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream &Stream)
{
    // Reads from the current position to the end, not from the start, and the result replaces the
    // list.
    const int64_t Size = Stream.Remaining();
    String Buffer(size_t(std::max<int64_t>(Size, 0)), '\0');
    Stream.ReadBuffer(Buffer.data(), int64_t(Buffer.size()));
    SetText(Buffer);
}

void TStrings::SaveToStream(TStream &Stream) const
{
    const String S = Text();
    Stream.WriteBuffer(S.data(), int64_t(S.size()));
}

void TStrings::LoadFromFile(const String &FileName)
{
    TFileStream Stream(FileName, fmOpenRead);
    LoadFromStream(Stream);
}

void TStrings::SaveToFile(const String &FileName) const
{
    // The whole text is built in memory first, then handed to SaveToFile, which replaces the file
    // through a temporary one.
    TMemoryStream Data;
    SaveToStream(Data);
    Data.SaveToFile(FileName);
}

void TStrings::Assign(TPersistent *Source)
{
    if (auto *Other = dynamic_cast<TStrings *>(Source)) {
        BeginUpdate();
        try {
            Clear();
            AddStrings(*Other);
        } catch (...) {
            // Closing the update here keeps the counter balanced when Clear or AddStrings raises.
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

void TStrings::DefineProperties(TFiler &Filer)
{
    auto *Ancestor = dynamic_cast<TStrings *>(Filer.Ancestor());
    // Against an ancestor list, HasData is true only when the lines differ from it; without one,
    // only when there are any lines. It is passed to DefineProperty along with the reader and
    // writer.
    const bool HasData = Ancestor ? !Equals(*Ancestor) : Count() > 0;
    Filer.DefineProperty(
        "Strings",
        [this](TReader &Reader) {
            BeginUpdate();
            try {
                Clear();
                Reader.ReadListBegin();
                while (!Reader.EndOfList())
                    Add(Reader.ReadString());
                Reader.ReadListEnd();
            } catch (...) {
                // The reader replaces the whole list and, as in Assign, keeps the update counter
                // balanced when reading fails.
                EndUpdate();
                throw;
            }
            EndUpdate();
        },
        [this](TWriter &Writer) {
            Writer.WriteListBegin();
            for (int I = 0; I < Count(); ++I)
                Writer.WriteString(Get(I));
            Writer.WriteListEnd();
        },
        HasData);
}

// ---- TStringList -----------------------------------------------------------------------------

TStringList::~TStringList()
{
    // The handlers are emptied before the final Clear, which frees owned objects, so that clearing
    // is not reported to them.
    OnChange = nullptr;
    OnChanging = nullptr;
    Clear();
}

void TStringList::Changing()
{
    // Per-change notifications fire only while no update is open.
    if (UpdateCount() == 0)
        OnChanging(this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0)
        OnChange(this);
}

void TStringList::SetUpdateState(bool Updating)
{
    if (Updating)
        Changing();
    else
        Changed();
}

int TStringList::CompareStrings(std::string_view A, std::string_view B) const
{
    // The case-sensitive branch compares bytes and reduces the result to -1, 0 or 1. Otherwise
    // CompareText folds ASCII case.
    if (FCaseSensitive)
        return A.compare(B) < 0 ? -1 : (A.compare(B) > 0 ? 1 : 0);
    return CompareText(A, B);
}

String TStringList::Get(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[size_t(Index)].S;
}

void TStringList::Put(int Index, const String &S)
{
    // A replaced string could break the order of a sorted list, so replacing is refused there;
    // Insert has the same rule.
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(Index, Count());
    Changing();
    FItems[size_t(Index)].S = S;
    Changed();
}

TObject *TStringList::GetObject(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[size_t(Index)].Object;
}

void TStringList::PutObject(int Index, TObject *AObject)
{
    CheckIndex(Index, Count());
    Changing();
    FItems[size_t(Index)].Object = AObject;
    Changed();
}

void TStringList::Insert(int Index, const String &S)
{
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(Index, Count() + 1);
    InsertItem(Index, S, nullptr);
}

void TStringList::InsertItem(int Index, const String &S, TObject *AObject)
{
    // Does no index or sorted checks of its own; callers do them first.
    Changing();
    FItems.insert(FItems.begin() + Index, TItem{S, AObject});
    Changed();
}

int TStringList::Add(const String &S)
{
    if (!FSorted) {
        InsertItem(Count(), S, nullptr);
        return Count() - 1;
    }
    int Index;
    // Find gives the insertion point even on a miss. dupIgnore answers the existing index without
    // adding, dupError raises, and dupAccept inserts before the first equal item: adding "b" to
    // a,b,b,c places it at 1.
    if (Find(S, Index)) {
        if (FDuplicates == dupIgnore)
            return Index;
        if (FDuplicates == dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    InsertItem(Index, S, nullptr);
    return Index;
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index, Count());
    Changing();
    // The object is taken before the erase and freed only after the item is gone, and only when
    // the list owns it.
    TObject *Object = FItems[size_t(Index)].Object;
    FItems.erase(FItems.begin() + Index);
    if (FOwnsObjects)
        delete Object;
    Changed();
}

void TStringList::Clear()
{
    if (FItems.empty())
        return;
    Changing();
    std::vector<TItem> Old;
    // FItems is already empty before any owned object is deleted.
    Old.swap(FItems);
    if (FOwnsObjects)
        for (TItem &Item : Old)
            delete Item.Object;
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1, Count());
    CheckIndex(Index2, Count());
    Changing();
    std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
    Changed();
}

int TStringList::IndexOf(std::string_view S) const
{
    // A sorted list uses binary search, which finds the first of equal items.
    if (!FSorted)
        return TStrings::IndexOf(S);
    int Index;
    return Find(S, Index) ? Index : -1;
}

bool TStringList::Find(std::string_view S, int &Index) const
{
    // Binary search for the first equal item, so duplicates are found at their start.
    int Low = 0, High = Count() - 1;
    bool Found = false;
    while (Low <= High) {
        const int Mid = (Low + High) / 2;
        const int C = CompareStrings(FItems[size_t(Mid)].S, S);
        if (C < 0)
            Low = Mid + 1;
        else {
            High = Mid - 1;
            if (C == 0)
                Found = true;
        }
    }
    Index = Low;
    return Found;
}

void TStringList::Sort()
{
    // The sort is stable, so items that compare equal keep their relative order.
    CustomSort([](TStringList &List, int A, int B) {
        return List.CompareStrings(List.FItems[size_t(A)].S, List.FItems[size_t(B)].S);
    });
}

void TStringList::CustomSort(const std::function<int(TStringList &List, int Index1, int Index2)> &Compare)
{
    // Fewer than two items need no sorting and send no notification.
    if (Count() < 2)
        return;
    Changing();
    // Sort indices with the caller's comparison, then apply the order.
    std::vector<int> Order(FItems.size());
    for (size_t I = 0; I < Order.size(); ++I)
        Order[I] = int(I);
    std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) { return Compare(*this, A, B) < 0; });
    std::vector<TItem> Sorted;
    Sorted.reserve(FItems.size());
    for (int I : Order)
        Sorted.push_back(FItems[size_t(I)]);
    FItems.swap(Sorted);
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    // Sorting happens before the flag is set. Turning Sorted off keeps the current order.
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    // The order depends on the case rule, so a sorted list is sorted again.
    if (FSorted)
        Sort();
}
