#pragma once

#include <QList>
#include <QString>

#include <optional>

// The ready-made output sizes of the Layout page's size menu, in menu order, and the arithmetic of the aspect lock.
namespace SizePresets {

struct Entry
{
    QString text;
    QString tag; // "WxH"
};

struct Group
{
    QString caption;
    QList<Entry> entries;
};

const QList<Group>& Groups();

// The width and height of a "WxH" tag; nullopt for a tag without both.
std::optional<std::pair<int, int>> ParseTag(const QString& tag);

// The size that keeps the recorded ratio: value x numerator / denominator to the nearest whole number, held to the
// size fields' range 0..99999. Nullopt when the recorded side to divide by is 0, or when a recorded side is below 0
// (-1, a side not given): there is no ratio to keep.
std::optional<int> MatchingSize(int value, int numerator, int denominator);

// The caption beside the size fields for a scaling method, nullopt for an unknown one.
std::optional<QString> UnitCaption(int scaleMode);

} // namespace SizePresets
