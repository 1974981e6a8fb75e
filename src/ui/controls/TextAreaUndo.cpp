#include "ui/controls/TextAreaUndo.h"

#include "foundation/UniversalExtension.h"
#include "ui/controls/TextControlSupport.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

TextAreaUndo::TextAreaUndo(QWidget* parent)
    : QTextEdit(parent)
{
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, [this] { handleTextChange(); });
}

void TextAreaUndo::MultiLine(bool multiLine)
{
    m_multiLine = multiLine;
    setLineWrapMode(multiLine ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TextAreaUndo::OpenControl()
{
    if (m_opened)
        return;
    m_opened = true;
    if (m_multiLine && !isReadOnly())
        setUndoRedoEnabled(true);
    else
        ResetHistory();
    if (Open)
        Open();
}

void TextAreaUndo::showEvent(QShowEvent* e)
{
    OpenControl();
    QTextEdit::showEvent(e);
}

void TextAreaUndo::Text(const QString& text)
{
    if (!isUndoRedoEnabled()) {
        setPlainText(text);
        return;
    }
    // A whole-text assignment through the cursor is one step of the document's undo, not a reset of it.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

void TextAreaUndo::SelText(const QString& text)
{
    textCursor().insertText(text);
}

void TextAreaUndo::AppendText(const QString& text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void TextAreaUndo::SetSelection(int start, int length)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TextAreaUndo::ResetHistory()
{
    if (m_multiLine || DisableUndo)
        return;
    UndoString = QStringList { Text() };
    UndoStringBinary = QStringList { Styled() ? toHtml() : QString() };
    UndoStringParagraphAlignments
        = QStringList { UniversalExtension::JoinIntegerArrayVBK(ParaghraphAlignments(), QStringLiteral(",")) };
}

bool TextAreaUndo::canUndo() const
{
    return nativeUndo() ? document()->isUndoAvailable() : UndoString.size() >= 2;
}

void TextAreaUndo::UndoAction()
{
    if (isReadOnly() || DisableUndo)
        return;
    if (nativeUndo()) {
        document()->undo();
        return;
    }
    if (UndoString.size() < 2)
        return;
    const int scroll = verticalScrollBar()->value();
    const qsizetype previous = UndoString.size() - 2;
    if (Styled()) {
        setHtml(UndoStringBinary.at(previous));
        ParaghraphAlignments(
            UniversalExtension::SplitIntegerArrayVBK(UndoStringParagraphAlignments.at(previous), QStringLiteral(",")));
    } else {
        Text(UndoString.at(previous));
    }
    UndoString.removeLast();
    UndoStringBinary.removeLast();
    UndoStringParagraphAlignments.removeLast();
    SetSelection(int(Text().length()), 0);
    if (verticalScrollBar()->value() != scroll)
        verticalScrollBar()->setValue(scroll);
}

// Alignment codes ------------------------------------------------------------------------------------------------

static int alignmentCode(const QTextBlockFormat& format)
{
    if (!format.hasProperty(QTextFormat::BlockAlignment))
        return 0;
    const Qt::Alignment a = format.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & Qt::AlignRight)
        return 3;
    return 1;
}

static void setAlignmentCode(QTextBlockFormat& format, int code)
{
    switch (code) {
    case 1:
        format.setAlignment(Qt::AlignLeft);
        break;
    case 2:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case 3:
        format.setAlignment(Qt::AlignRight);
        break;
    default:
        format.clearProperty(QTextFormat::BlockAlignment);
    }
}

QList<qint32> TextAreaUndo::ParaghraphAlignments() const
{
    QList<qint32> codes;
    if (!Styled())
        return codes;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        codes << alignmentCode(block.blockFormat());
    return codes;
}

void TextAreaUndo::ParaghraphAlignments(const QList<qint32>& values)
{
    if (!Styled())
        return;
    int i = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && i < values.size(); block = block.next(), ++i) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        setAlignmentCode(format, values.at(i));
        cursor.setBlockFormat(format);
    }
}

// Text change and mouse ------------------------------------------------------------------------------------------

void TextAreaUndo::handleTextChange()
{
    if (!m_multiLine) {
        const QString text = Text();
        if (const int ending = TextControlSupport::TrailingLineEndingLength(text)) {
            Text(text.left(text.length() - ending));
            SetSelection(int(Text().length()), 0);
            verticalScrollBar()->setValue(0);
            if (Action)
                Action();
        }
    }
    if (TextChange)
        TextChange();
}

void TextAreaUndo::mousePressEvent(QMouseEvent* e)
{
    m_pressTaken
        = TextControlSupport::MouseDownVBK(LastMouseDownTicks, MouseDown, DoubleClick, e->position().toPoint());
    if (!m_pressTaken)
        QTextEdit::mousePressEvent(e);
}

void TextAreaUndo::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a pair is a press like any other: the tick rule decides what it is.
    m_pressTaken
        = TextControlSupport::MouseDownVBK(LastMouseDownTicks, MouseDown, DoubleClick, e->position().toPoint());
    if (!m_pressTaken)
        QTextEdit::mouseDoubleClickEvent(e);
}

void TextAreaUndo::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressTaken)
        QTextEdit::mouseMoveEvent(e);
}

void TextAreaUndo::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_pressTaken) {
        m_pressTaken = false;
        return;
    }
    QTextEdit::mouseReleaseEvent(e);
}
