/*
 * Judges typed keys and rewrites finished text from the mode flags and the arguments alone; it
 * stores nothing, so the caller applies the result itself.
 */
#include "ui/controls/FieldInputModes.h"

#include "foundation/UniversalExtension.h"
#include "platform/NumberText.h"

#include <cmath>

bool FieldInputModes::RefusesKey(const QString& key, const QString& text, int selStart) const
{
    if (!CurrencyField && !NumberField)
        return false;
    if (key.isEmpty() || NumberText::IsNumeric(key))
        return false;
    const bool decimalAllowed = CurrencyField || NumberFieldAllowDecimal;
    if (key == QLatin1String(".") && decimalAllowed && !text.contains(QLatin1Char('.')))
        return false;
    // Empty keys have already returned, so there is a first character to read.
    if (key.at(0).unicode() <= 31)
        return false;
    if (!CurrencyField && NumberFieldAllowNegative && selStart == 0 && key == QLatin1String("-"))
        return false;
    return true;
}

QString FieldInputModes::ValidatedText(const QString& text) const
{
    if (CurrencyField)
        return NumberText::Format(NumberText::Val(text), QStringLiteral("0.00"));
    if (!NumberField)
        return text;
    double v = NumberText::Val(text);
    if (NumberFieldAllowEmpty && v == 0 && text.isEmpty())
        return QString();
    if (!NumberFieldAllowNegative)
        v = std::abs(v);
    // Runs after the sign is dropped, so -2.5 becomes 2 when negatives are off; where they are
    // allowed, it becomes -3.
    if (!NumberFieldAllowDecimal)
        v = std::floor(v);
    // -0 would read "-0".
    return UniversalExtension::ToStringVBK(v == 0 ? 0.0 : v, false, -1);
}
