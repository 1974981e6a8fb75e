// Typing, focus, the selection and its styles.
#include "ui/controls/TextAreaUndo.h"
#include "ui/controls/TextControlSupport.h"

#include <QFocusEvent>
#include <QTextBlock>

// True refuses the key.
bool TextAreaUndo::handleKey(const QString& key)
{
    if (KeyDown && KeyDown(key))
        return true;
    const int code = key.isEmpty() ? -1 : key.at(0).unicode();
    if (!m_multiLine && (code == 3 || code == 13) && Action)
        Action();
    return Modes.RefusesKey(key, Text(), SelStart());
}

void TextAreaUndo::focusInEvent(QFocusEvent* e)
{
    QTextEdit::focusInEvent(e);
    // A contextual menu borrows the focus without the area losing it.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    HasFocus = true;
    if (GotFocus)
        GotFocus();
}

void TextAreaUndo::focusOutEvent(QFocusEvent* e)
{
    QTextEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason)
        return;
    HasFocus = false;
    if (!mKeepSelectionOnLosingFocus && SelLength() > 0)
        SetSelection(SelStart(), 0);
    ValidateFieldVBK();
    if (LostFocus)
        LostFocus();
}

void TextAreaUndo::ValidateFieldVBK()
{
    const QString target = Modes.ValidatedText(Text());
    if (target != Text())
        Text(target);
}

void TextAreaUndo::SaveSelectionVBK()
{
    SavedSelStart = SelStart();
    SavedSelLength = SelLength();
}

void TextAreaUndo::RestoreSelectionVBK()
{
    SetSelection(SavedSelStart, SavedSelLength);
}

// Styles of an empty selection read as plain and left-aligned, and setting them does nothing.

void TextAreaUndo::setSelectionFormat(const std::function<void(QTextCharFormat&)>& change)
{
    if (SelLength() == 0)
        return;
    QTextCharFormat format;
    change(format);
    textCursor().mergeCharFormat(format);
}

bool TextAreaUndo::SelBold() const
{
    return SelLength() != 0 && textCursor().charFormat().fontWeight() >= QFont::Bold;
}

void TextAreaUndo::SelBold(bool on)
{
    setSelectionFormat([on](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
}

bool TextAreaUndo::SelItalic() const
{
    return SelLength() != 0 && textCursor().charFormat().fontItalic();
}

void TextAreaUndo::SelItalic(bool on)
{
    setSelectionFormat([on](QTextCharFormat& f) { f.setFontItalic(on); });
}

bool TextAreaUndo::SelUnderline() const
{
    return SelLength() != 0 && textCursor().charFormat().fontUnderline();
}

void TextAreaUndo::SelUnderline(bool on)
{
    setSelectionFormat([on](QTextCharFormat& f) { f.setFontUnderline(on); });
}

int TextAreaUndo::SelAlignment() const
{
    if (SelLength() == 0)
        return 1;
    const QTextBlock block = document()->findBlock(SelStart());
    const int index = block.blockNumber();
    const QList<qint32> codes = ParaghraphAlignments();
    return index < codes.size() ? codes.at(index) : 0;
}

void TextAreaUndo::SelAlignment(int code)
{
    if (SelLength() == 0)
        return;
    QList<qint32> codes = ParaghraphAlignments();
    const int first = document()->findBlock(SelStart()).blockNumber();
    const int last = document()->findBlock(SelStart() + SelLength()).blockNumber();
    for (int i = first; i <= last && i < codes.size(); ++i)
        codes[i] = code;
    ParaghraphAlignments(codes);
}

void TextAreaUndo::StyleReplace(const QString& find, const QString& replacement)
{
    replaceThroughSelection(find, replacement, false);
}

void TextAreaUndo::StyleReplaceAll(const QString& find, const QString& replacement)
{
    replaceThroughSelection(find, replacement, true);
}

void TextAreaUndo::replaceThroughSelection(const QString& find, const QString& replacement, bool all)
{
    if (isReadOnly())
        return;
    TextControlSupport::ReplaceThroughSelection([this] { return Text(); },
        [this](int start, int length, const QString& with) {
            SetSelection(start, length);
            SelText(with);
        },
        find, replacement, all);
}

void TextAreaUndo::CocoaBeginEditingVBK()
{
    if (m_editing)
        return;
    m_editing = true;
    m_editCursor = QTextCursor(document());
    m_editCursor.beginEditBlock();
}

void TextAreaUndo::CocoaEndEditingVBK()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_editCursor.endEditBlock();
}
