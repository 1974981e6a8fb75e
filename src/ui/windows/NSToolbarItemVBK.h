#pragma once

#include <QIcon>
#include <QString>
#include <QWidgetAction>

class ButtonInterfaceVBK;

// One item of the native toolbar: a button that reports its clicks to the toolbar control, or a separator, space
// or flexible space (which carry a spacer widget and report nothing). The label is the action's text.
class NSToolbarItemVBK : public QWidgetAction
{
    Q_OBJECT

public:
    // The system identifiers of the items that are not buttons.
    static inline const QString SeparatorItemIdentifier = QStringLiteral("NSToolbarSeparatorItem");
    static inline const QString SpaceItemIdentifier = QStringLiteral("NSToolbarSpaceItem");
    static inline const QString FlexibleSpaceItemIdentifier = QStringLiteral("NSToolbarFlexibleSpaceItem");
    // The width of a fixed space, in logical pixels.
    static constexpr int SpaceWidth = 32;

    NSToolbarItemVBK(const QString& identifier, QObject* parent);

    QString itemIdentifier() const { return m_identifier; }
    QString label() const { return text(); }
    // The label as given; the button shows its ampersands as they are, not as mnemonics.
    void setLabel(const QString& label);
    QString paletteLabel() const { return m_paletteLabel; }
    void setPaletteLabel(const QString& label) { m_paletteLabel = label; }
    QIcon image() const { return icon(); }
    void setImage(const QIcon& image) { setIcon(image); }
    bool autovalidates = true;

    ButtonInterfaceVBK* ButtonInterface = nullptr;
    bool IsToggleButton = false;

    // The click: tells the ButtonInterface which item was pressed.
    void Event_Action();

private:
    QString m_identifier;
    QString m_paletteLabel;
};
