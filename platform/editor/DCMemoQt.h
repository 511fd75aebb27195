// The editor widget behind TDCMemo (platform code only), with byte-level access to its text:
// positions are byte offsets into the document, whose lines end in LF.
#pragma once

#include "platform/controls/ControlsHost.h"
#include "platform/core/SysUtils.h"

class TFont;

#include <Qsci/qsciscintilla.h>

class TMemoWidget : public THost<QsciScintilla> {
public:
    using THost<QsciScintilla>::THost;

    long Length() const { return SendScintilla(SCI_GETLENGTH); }
    int LineCount() const { return int(SendScintilla(SCI_GETLINECOUNT)); }
    long LineStart(int Line) const { return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(Line)); }
    long LineEnd(int Line) const { return SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(Line)); }
    int LineOf(long Pos) const { return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(Pos))); }
    long Caret() const { return SendScintilla(SCI_GETCURRENTPOS); }
    long Anchor() const { return SendScintilla(SCI_GETANCHOR); }
    long SelectionStart() const { return SendScintilla(SCI_GETSELECTIONSTART); }
    long SelectionEnd() const { return SendScintilla(SCI_GETSELECTIONEND); }
    void SetSelectionBytes(long AnchorPos, long CaretPos)
    {
        SendScintilla(SCI_SETSEL, static_cast<unsigned long>(AnchorPos), CaretPos);
    }
    // Display column of Pos (tabs expanded).
    int Column(long Pos) const { return int(SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(Pos))); }

    String Bytes(long Start, long End) const;
    String AllBytes() const { return Bytes(0, Length()); }
    // Replaces the bytes from Start to End with Text; answers the position after the new text.
    long Replace(long Start, long End, const String &Text);
};

// The font of the memo in the form the editor takes it: sized in points, at the widget's resolution.
QFont EditorFont(const TFont &Font, const QWidget &Widget);

// Line breaks of any kind (CR LF, CR) become the document's LF.
String ToDocumentBreaks(std::string_view Text);
