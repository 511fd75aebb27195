// Form streams: TReader and TWriter decide which properties, defaults, component references and
// events a binary component stream ("TPF0") holds; TBinaryObjectReader/Writer lay out the bytes.
//
// Reading problems the reader can step over (an unknown property, a value of the wrong kind, a
// reference or method not found) first skip the value so the stream stays in step, then go to
// OnError: answering true goes on reading, otherwise (and without OnError) EReadError is raised.
// Damaged bytes always raise EReadError.
#pragma once

#include "Classes.h"
#include "ObjectBinary.h"

#include <functional>
#include <memory>

using TReaderProc = std::function<void(TReader &)>;
using TWriterProc = std::function<void(TWriter &)>;
using TStreamProc = std::function<void(TStream &)>;

class TFiler {
public:
    virtual ~TFiler() = default;
    TComponent *Root() const { return FRoot; }
    TComponent *LookupRoot() const { return FLookupRoot; }
    // While writing: the counterpart of the object being written in the ancestor, or null.
    TPersistent *Ancestor() const { return FAncestor; }

    // Custom data of a TPersistent, declared from its DefineProperties. HasData says whether
    // there is something to write (compare with Ancestor() when it is set).
    virtual void DefineProperty(const String &Name, const TReaderProc &ReadData, const TWriterProc &WriteData,
                                bool HasData) = 0;
    // The same for a block of bytes, stored as a binary value.
    virtual void DefineBinaryProperty(const String &Name, const TStreamProc &ReadData,
                                      const TStreamProc &WriteData, bool HasData) = 0;

protected:
    TComponent *FRoot = nullptr;
    TComponent *FLookupRoot = nullptr;
    TPersistent *FAncestor = nullptr;
};

class TReader : public TFiler {
public:
    explicit TReader(TStream &Stream);
    ~TReader() override;

    TBinaryObjectReader &Driver() { return FDriver; }

    // Reads a whole stream from its signature. With Root, the stream's root is read into it:
    // its class name is not checked, and it takes the stream's name unless it is being designed.
    // Without, the stream's root class is created (EClassNotFound when not registered).
    TComponent *ReadRootComponent(TComponent *Root);
    // Reads a stream whose top object is a single component (as WriteComponentAlone writes it)
    // as a new component owned by Root, with Parent as its parent (pasting into a form).
    // References and methods are looked up in Root.
    TComponent *ReadComponentInto(TComponent *Root, TComponent *Parent);
    // Reads one component header and body; a child is created with Owner() and Parent().
    TComponent *ReadComponent(TComponent *Component);
    // The properties, then the children, of Instance (TComponent::ReadState calls this).
    void ReadData(TComponent *Instance);
    void ReadProperty(TPersistent *Instance);

    // The owner and parent of children read now.
    TComponent *Owner() const { return FOwner; }
    TComponent *Parent() const { return FParent; }

    // Values, for DefineProperty readers.
    TValueType NextValue() { return FDriver.NextValue(); }
    bool EndOfList() { return FDriver.EndOfList(); }
    void ReadListBegin() { FDriver.CheckValue(vaList); }
    void ReadListEnd() { FDriver.ReadListEnd(); }
    int32_t ReadInteger();
    int64_t ReadInt64();
    bool ReadBoolean();
    String ReadString();   // any string kind, as bytes of the system's code page
    String ReadIdent();
    double ReadFloat();
    void SkipValue() { FDriver.SkipValue(); }

    void DefineProperty(const String &Name, const TReaderProc &ReadData, const TWriterProc &WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String &Name, const TStreamProc &ReadData, const TStreamProc &WriteData,
                              bool HasData) override;

    // Reports a problem the reader has stepped over; see the top of this file.
    std::function<bool(TReader &Reader, const String &Message)> OnError;
    // Lets the caller change the name of a component about to be created (to keep names unique).
    std::function<void(TReader &Reader, TComponent *Component, String &Name)> OnSetName;
    void Error(const String &Message);

private:
    struct TFixup;
    void ReadPropValue(TPersistent *Instance, const TPropInfo &Prop);
    void ReadOrdinal(TPersistent *Instance, const TPropInfo &Prop);
    void ReadObjectValue(TPersistent *Instance, const TPropInfo &Prop);
    void ReadCollection(class TCollection *Collection);
    void ReadReference(TPersistent *Instance, const TPropInfo &Prop);
    void ReadEvent(TPersistent *Instance, const TPropInfo &Prop);
    void SkippedValue(const String &Message);
    TComponent *CreateChild(const String &ClassName, const String &Name);
    void SetComponentName(TComponent *Component, const String &Name);
    void ResolveFixups();
    void FinishLoading(bool Succeeded);
    TComponent *FindReference(const String &Name) const;
    String PropPath(TPersistent *Instance, const String &Name) const;

    TBinaryObjectReader FDriver;
    TComponent *FOwner = nullptr;
    TComponent *FParent = nullptr;
    String FPropName;   // the property DefineProperty should read, until it is read
    String FPropFullPath; // the same with the component and sub-object path, for messages
    int FDepth = 0;     // nesting of components and collections
    std::vector<TComponent *> FLoaded;
    std::vector<TFixup> FFixups;
};

class TWriter : public TFiler {
public:
    // Everything is gathered in memory and reaches Stream at Flush (WriteDescendent flushes).
    explicit TWriter(TStream &Stream);

    TBinaryObjectWriter &Driver() { return FDriver; }
    void Flush();

    // Writes the signature and Root with everything it owns; with Ancestor, only what differs
    // from Ancestor (and from its components of the same names) is written.
    void WriteDescendent(TComponent *Root, TComponent *Ancestor);
    void WriteRootComponent(TComponent *Root) { WriteDescendent(Root, nullptr); }
    // Writes the signature and Component with its children, naming references and methods as
    // seen from LookupRoot (its form), for the clipboard and undo.
    void WriteComponentAlone(TComponent *Component, TComponent *LookupRoot);
    void WriteComponent(TComponent *Component);
    // Header, properties and children of Instance (TComponent::WriteState calls this).
    void WriteData(TComponent *Instance);
    void WriteProperties(TPersistent *Instance);

    // Values, for DefineProperty writers.
    void WriteListBegin() { FDriver.WriteListBegin(); }
    void WriteListEnd() { FDriver.WriteListEnd(); }
    void WriteInteger(int64_t Value) { FDriver.WriteInteger(Value); }
    void WriteBoolean(bool Value) { FDriver.WriteBoolean(Value); }
    void WriteString(const String &Value) { FDriver.WriteString(Value); }
    void WriteIdent(const String &Value) { FDriver.WriteIdent(Value); }
    void WriteFloat(double Value) { FDriver.WriteExtended(Value); }

    void DefineProperty(const String &Name, const TReaderProc &ReadData, const TWriterProc &WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String &Name, const TStreamProc &ReadData, const TStreamProc &WriteData,
                              bool HasData) override;

private:
    void WriteProperty(TPersistent *Instance, const TPropInfo &Prop);
    void WriteOrdinal(TPersistent *Instance, const TPropInfo &Prop);
    void WriteFloatProp(TPersistent *Instance, const TPropInfo &Prop);
    void WriteStringProp(TPersistent *Instance, const TPropInfo &Prop);
    void WriteObjectProp(TPersistent *Instance, const TPropInfo &Prop);
    void WriteReference(TPersistent *Instance, const TPropInfo &Prop);
    void WriteEvent(TPersistent *Instance, const TPropInfo &Prop);
    void WriteCollection(class TCollection *Value);
    String CollectionBytes(class TCollection *Value);
    void WriteChildren(TComponent *Instance, TComponent *Ancestor);
    void WritePropName(const String &Name);
    String ReferenceName(TComponent *Component, TComponent *Root) const;
    TComponent *FindAncestor(const String &Name) const;

    TStream &FTarget;
    TMemoryStream FBuffer;   // lets an unchanged inherited child be taken back out
    TBinaryObjectWriter FDriver;
    TComponent *FRootAncestor = nullptr;
    String FPropPath;
    // The ancestor's children while writing the children of an inherited component.
    std::vector<TComponent *> *FAncestorList = nullptr;
    std::vector<bool> FAncestorWritten;
    size_t FAncestorPos = 0;
    int FChildPos = 0;
};

// ---- Whole streams ---------------------------------------------------------------------------

// The form-resource header: 0xFF, the 16-bit type 10, the name upper-cased and zero-terminated,
// the 16-bit flags 0x1030 and the 32-bit length of the data that follows.
// Writes the header with a zero length; answers the position of the length for the fix-up.
int64_t WriteResourceHeader(TStream &Stream, const String &ResName);
void FixupResourceHeader(TStream &Stream, int64_t LengthPosition);
// Skips a header when the stream starts (at its position) with 0xFF 0x0A; answers whether it
// did. EReadError when the header is cut short.
bool SkipResourceHeader(TStream &Stream);

// Writes Instance (as a descendant of Ancestor when given) as a component stream.
void WriteComponentToStream(TStream &Stream, TComponent *Instance, TComponent *Ancestor = nullptr);
// The same wrapped in a form resource named ResName.
void WriteComponentRes(TStream &Stream, const String &ResName, TComponent *Instance,
                       TComponent *Ancestor = nullptr);
// Reads a component stream, with or without resource header, into Instance (or a new root).
TComponent *ReadComponentFromStream(TStream &Stream, TComponent *Instance = nullptr,
                                    std::function<bool(TReader &, const String &)> OnError = {});
