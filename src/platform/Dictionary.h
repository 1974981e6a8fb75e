#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

// The framework's Dictionary: keys and values are Variants, insertion order is kept, and text keys compare
// ASCII case-insensitively (a non-text key compares by type and value). Copies are cheap (implicitly shared).
class Dictionary
{
public:
    struct Entry
    {
        QVariant key;
        QVariant value;
    };

    bool HasKey(const QVariant& key) const { return indexOf(key) >= 0; }
    // The value of a key, or `fallback` when the key is absent.
    QVariant Value(const QVariant& key, const QVariant& fallback = {}) const;
    // Replaces the value of an existing key in place, else appends the pair.
    void SetValue(const QVariant& key, const QVariant& value);
    bool Remove(const QVariant& key);
    void Clear();

    int Count() const { return int(m_entries.size()); }
    const QVariant& Key(int index) const { return m_entries.at(index).key; }
    const QVariant& ValueAt(int index) const { return m_entries.at(index).value; }
    const QList<Entry>& Entries() const { return m_entries; }

    bool operator==(const Dictionary& other) const;
    bool operator!=(const Dictionary& other) const { return !(*this == other); }

private:
    int indexOf(const QVariant& key) const;
    void rebuildIndex();

    QList<Entry> m_entries;
    QHash<QString, int> m_index; // normalised key -> position in m_entries
};

Q_DECLARE_METATYPE(Dictionary)

using DictionaryList = QList<Dictionary>;
