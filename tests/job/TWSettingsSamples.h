#pragma once

#include "job/TWSettings.h"

#include <QList>

#include <ostream>

// Sample dictionary forms of the settings record, shared by the record's and the preset store's tests.
namespace TWSettingsSamples {

struct Entry
{
    const char* key;
    QVariant value;
};

// Every stored key, spelled exactly, with its default in its stored type.
const QList<Entry>& defaultForm();

// A dictionary form in which every field differs from its default; integers include out-of-range values
// (ContrastPercentage 500, NewFormatKind 99, the Int32 limits) and the colour has its transparency byte set.
Dictionary everyFieldChanged();

} // namespace TWSettingsSamples

// Lets test failures show a record as its dictionary form.
void PrintTo(const TWSettings& settings, std::ostream* os);
