/*
 * Keeps two texts for each row: the shown one as the combo box's own, and the row text, with
 * ampersands as passed or doubled, under a role of its own. List and the search by text read the
 * row text, not the shown one. A selection runs through findRow, then the fallback, and ends in
 * setCurrentIndex, where -1 clears it.
 */
#include "ui/controls/PopupMenuVBK.h"

#include "graphics/PictureVBK.h"
#include "graphics/ui/ExtensionRectControl.h"
#include "platform/NumberText.h"
#include "platform/TextCompare.h"

#include <QPixmap>

namespace {

// The row text as the framework holds it ("&&" for a literal ampersand) beside the text shown.
constexpr int kRowTextRole = Qt::UserRole + 1;

} // namespace

PopupMenuVBK::PopupMenuVBK(QWidget* parent)
    : QComboBox(parent)
{
}

QString PopupMenuVBK::List(int row) const
{
    return itemData(row, kRowTextRole).toString();
}

void PopupMenuVBK::AddRowWithTagVBK(
    const QString& text, const QVariant& tag, const PictureVBK* icon, bool escapeAmpersand)
{
    QString rowText = text;
    if (escapeAmpersand)
        rowText.replace(QLatin1String("&"), QLatin1String("&&"));
    // With escaping, "R&D" is kept as "R&&D" and shown as "R&D"; a search by text must then pass
    // "R&&D".
    QString shown = rowText;
    shown.replace(QLatin1String("&&"), QLatin1String("&"));
    addItem(shown, tag);
    const int row = count() - 1;
    setItemData(row, rowText, kRowTextRole);
    if (!icon || !icon->Pic)
        return;
    if (PictureVBK::MemberScale(ExtensionRectControl::BackingScaleFactorVBK(window())) == 2 && icon->Pic2x) {
        QPixmap pixmap = QPixmap::fromImage(icon->Pic2x->Image());
        pixmap.setDevicePixelRatio(2.0);
        setItemIcon(row, QIcon(pixmap));
    } else {
        setItemIcon(row, QIcon(QPixmap::fromImage(icon->Pic->Image())));
    }
    // The icon size is shared by all rows and only grows here: a 16 x 16 icon added after a 32 x
    // 32 one leaves it at 32 x 32.
    setIconSize(QSize(icon->WidthVBK(), icon->HeightVBK()).expandedTo(iconSize()));
}

int PopupMenuVBK::findRow(const QVariant& value, bool byTag) const
{
    const bool valueNumeric = NumberText::IsNumeric(value);
    for (int row = 0; row < count(); ++row) {
        if (!byTag) {
            if (TextCompare::EqualsText(List(row), NumberText::CStr(value)))
                return row;
            continue;
        }
        const QVariant tag = RowTag(row);
        if (valueNumeric || NumberText::IsNumeric(tag)) {
            if (NumberText::Val(NumberText::CStr(tag)) == NumberText::Val(NumberText::CStr(value)))
                return row;
        } else if (tag == value) {
            return row;
        }
    }
    return -1;
}

void PopupMenuVBK::SetPopupSelectionVBK(const QVariant& value, bool byTag, const QVariant& fallback, bool fallbackByTag)
{
    int row = findRow(value, byTag);
    if (row < 0) {
        if (fallbackByTag) {
            // Searches where the first try did: among the texts when byTag is false.
            row = findRow(fallback, byTag);
        } else {
            // A fallback that does not convert to a number gives 0, the first row.
            row = fallback.toInt();
            if (row == -2)
                row = -1;
        }
    }
    setCurrentIndex(row);
}

void PopupMenuVBK::PopMenuIconVBK(int index, QPixmap& image)
{
    const qreal ratio = image.devicePixelRatio();
    // At ratio 2 this makes 32 x 32 pixels, shown as 16 x 16 points; proportions are not kept.
    image = image.scaled(QSize(16, 16) * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    setItemIcon(index, QIcon(image));
}
