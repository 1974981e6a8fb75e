#pragma once

#include <QString>

// The number and currency input modes of the text controls: a filter on typed keys and the rewrite of the text
// when the control loses the focus. Currency wins over number mode.
struct FieldInputModes
{
    bool CurrencyField = false;
    bool NumberField = false;
    bool NumberFieldAllowNegative = false;
    bool NumberFieldAllowDecimal = false;
    bool NumberFieldAllowEmpty = false;

    // True when the typed key (the framework's key text) must not reach the text. Keys with codes 0 to 31 (editing
    // and arrow keys) always pass. `text` is the whole text (a "." anywhere in it refuses another), `selStart` the
    // insertion point (a "-" passes only at 0).
    bool RefusesKey(const QString& key, const QString& text, int selStart) const;

    // The text the mode makes of `text`: currency as a number with two decimals ("0.00"), number mode made positive
    // and whole unless allowed otherwise and written with at most two decimals. Without a mode, `text` itself.
    QString ValidatedText(const QString& text) const;
};
