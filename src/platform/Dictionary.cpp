/*
 * Keeps entries in insertion order in a list, with a hash from normalised key to list position for
 * lookup. Both must change together, as a stale position would return another key's value.
 */
#include "platform/Dictionary.h"

#include "platform/TextCompare.h"

namespace {

// Text keys fold ASCII case; other keys keep their type in the normalised form so 1 and "1" stay apart.
QString normalisedKey(const QVariant& key)
{
    // The leading letter keeps text apart from other keys, whose form starts with a type number.
    if (key.typeId() == QMetaType::QString)
        return QLatin1Char('s') + TextCompare::FoldAscii(key.toString());
    return QString::number(key.typeId()) + QLatin1Char(':') + key.toString();
}

} // namespace

int Dictionary::indexOf(const QVariant& key) const
{
    return m_index.value(normalisedKey(key), -1);
}

QVariant Dictionary::Value(const QVariant& key, const QVariant& fallback) const
{
    const int i = indexOf(key);
    return i >= 0 ? m_entries.at(i).value : fallback;
}

void Dictionary::SetValue(const QVariant& key, const QVariant& value)
{
    const QString nk = normalisedKey(key);
    const auto it = m_index.constFind(nk);
    if (it != m_index.cend()) {
        // The entry keeps its place and the key's first spelling.
        m_entries[*it].value = value;
        return;
    }
    m_index.insert(nk, int(m_entries.size()));
    m_entries.append({ key, value });
}

bool Dictionary::Remove(const QVariant& key)
{
    const int i = indexOf(key);
    if (i < 0)
        return false;
    m_entries.removeAt(i);
    // Entries after the removed one have moved down by one, so their positions are renewed.
    rebuildIndex();
    return true;
}

void Dictionary::Clear()
{
    m_entries.clear();
    m_index.clear();
}

void Dictionary::rebuildIndex()
{
    m_index.clear();
    for (int i = 0; i < m_entries.size(); ++i)
        m_index.insert(normalisedKey(m_entries.at(i).key), i);
}

bool Dictionary::operator==(const Dictionary& other) const
{
    if (Count() != other.Count())
        return false;
    for (const Entry& e : m_entries) {
        // Order is ignored. Keys are unique and the counts match, so checking one direction is
        // enough.
        const int j = other.indexOf(e.key);
        if (j < 0 || other.m_entries.at(j).value != e.value)
            return false;
    }
    return true;
}
