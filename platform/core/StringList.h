// TStrings, the abstract list of strings with associated objects, and TStringList, its plain
// implementation with sorting and duplicate rules.
#pragma once

#include "Classes.h"
#include "Streams.h"

enum TDuplicates { dupIgnore, dupAccept, dupError };
PLAKORA_ENUM_NAMES(TDuplicates, "dupIgnore", "dupAccept", "dupError")

class TStrings : public TPersistent {
    PLAKORA_CLASS(TStrings, TPersistent)
public:
    // Storage, provided by descendants.
    virtual int Count() const = 0;
    virtual String Get(int Index) const = 0;
    virtual void Insert(int Index, const String &S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual void Put(int Index, const String &S);          // default: replace keeping the object
    virtual TObject *GetObject(int Index) const { return nullptr; }
    virtual void PutObject(int Index, TObject *AObject) {}

    String Strings(int Index) const { return Get(Index); }
    String operator[](int Index) const { return Get(Index); }
    void SetStrings(int Index, const String &S) { Put(Index, S); }
    TObject *Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject *AObject) { PutObject(Index, AObject); }

    virtual int Add(const String &S);
    int AddObject(const String &S, TObject *AObject);
    void InsertObject(int Index, const String &S, TObject *AObject);
    void Append(const String &S) { Add(S); }
    void AddStrings(const TStrings &Strings);
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    virtual int IndexOf(std::string_view S) const;
    int IndexOfName(std::string_view Name) const;
    int IndexOfObject(const TObject *AObject) const;
    bool Equals(const TStrings &Strings) const;

    // Each line followed by LineBreak; setting splits at CR LF, LF or CR.
    String Text() const;
    void SetText(std::string_view Value);
    // Items joined with Delimiter, quoted with QuoteChar where they hold blanks, the delimiter or
    // the quote; setting also splits at blanks outside quotes.
    String DelimitedText() const { return JoinDelimited(Delimiter, QuoteChar); }
    void SetDelimitedText(std::string_view Value) { SplitDelimited(Value, Delimiter, QuoteChar); }
    String CommaText() const { return JoinDelimited(',', '"'); }
    void SetCommaText(std::string_view Value) { SplitDelimited(Value, ',', '"'); }
    // "Name=Value" lines.
    String Names(int Index) const;
    String Values(std::string_view Name) const;
    void SetValue(std::string_view Name, const String &Value);   // an empty value removes the line
    String ValueFromIndex(int Index) const;

    char Delimiter = ',';
    char QuoteChar = '"';
    char NameValueSeparator = '=';
    String LineBreak = "\r\n";

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void LoadFromStream(TStream &Stream);
    void SaveToStream(TStream &Stream) const;
    void LoadFromFile(const String &FileName);
    void SaveToFile(const String &FileName) const;

    void Assign(TPersistent *Source) override;
    // Streams the lines as the list property "Strings".
    void DefineProperties(TFiler &Filer) override;

protected:
    virtual void SetUpdateState(bool Updating) {}
    virtual int CompareStrings(std::string_view A, std::string_view B) const { return CompareText(A, B); }
    void CheckIndex(int Index, int Limit) const;

private:
    String JoinDelimited(char Delim, char Quote) const;
    void SplitDelimited(std::string_view Value, char Delim, char Quote);

    int FUpdateCount = 0;
};

class TStringList : public TStrings {
    PLAKORA_CLASS(TStringList, TStrings)
public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const override { return int(FItems.size()); }
    String Get(int Index) const override;
    void Put(int Index, const String &S) override;
    TObject *GetObject(int Index) const override;
    void PutObject(int Index, TObject *AObject) override;
    void Insert(int Index, const String &S) override;
    void Delete(int Index) override;
    void Clear() override;
    int Add(const String &S) override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(std::string_view S) const override;

    // In a sorted list: whether S is there, and its index or where it would go.
    bool Find(std::string_view S, int &Index) const;
    void Sort();
    void CustomSort(const std::function<int(TStringList &List, int Index1, int Index2)> &Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    // Whether the list frees its objects when they leave it.
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool Updating) override;
    int CompareStrings(std::string_view A, std::string_view B) const override;
    void Changed();
    void Changing();

private:
    struct TItem {
        String S;
        TObject *Object = nullptr;
    };
    void InsertItem(int Index, const String &S, TObject *AObject);

    std::vector<TItem> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
};
