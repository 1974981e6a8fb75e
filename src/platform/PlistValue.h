#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

// One property-list object: string, integer (64-bit), real, Boolean, date, data, array or dictionary, or nil.
// Values are immutable once built, so copies share their arrays and dictionaries.
class PlistValue
{
public:
    enum class Kind { Null, String, Integer, Real, Boolean, Date, Data, Array, Dictionary };
    using ArrayItems = std::vector<PlistValue>;
    // A dictionary keeps the order of its entries; keys compare exactly.
    using DictItems = std::vector<std::pair<QString, PlistValue>>;

    PlistValue() = default;
    static PlistValue String(const QString& text) { return PlistValue(Kind::String, text); }
    static PlistValue Integer(qint64 value) { return PlistValue(Kind::Integer, value); }
    static PlistValue Real(double value) { return PlistValue(Kind::Real, value); }
    static PlistValue Boolean(bool value) { return PlistValue(Kind::Boolean, value); }
    // Seconds since 2001-01-01 00:00:00 UTC.
    static PlistValue DateValue(double absoluteTime) { return PlistValue(Kind::Date, absoluteTime); }
    static PlistValue Data(const QByteArray& bytes) { return PlistValue(Kind::Data, bytes); }
    static PlistValue Array(ArrayItems items);
    static PlistValue Dictionary(DictItems entries);

    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == Kind::Null; }

    // Each accessor answers its empty value for another kind.
    QString StringValue() const;
    qint64 IntegerValue() const;
    double RealValue() const; // also of an integer
    bool BoolValue() const;
    double AbsoluteTime() const;
    QByteArray DataValue() const;
    const ArrayItems& Items() const;
    const DictItems& Entries() const;
    // The value of the first entry with that key, or nullptr.
    const PlistValue* Find(const QString& key) const;

    // The name of the kind as the platform gives it ("CFString", "CFDictionary"...) and its type number.
    QString TypeDescription() const;
    int TypeID() const { return int(m_kind); }

    bool operator==(const PlistValue& other) const;
    bool operator!=(const PlistValue& other) const { return !(*this == other); }

private:
    using Storage = std::variant<std::monostate, QString, qint64, double, bool, QByteArray,
        std::shared_ptr<const ArrayItems>, std::shared_ptr<const DictItems>>;
    template <typename T>
    PlistValue(Kind kind, T value)
        : m_kind(kind)
        , m_value(std::move(value))
    {
    }

    Kind m_kind = Kind::Null;
    Storage m_value;
};

Q_DECLARE_METATYPE(PlistValue)
