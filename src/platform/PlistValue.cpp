/*
 * Builds and reads values kept as a kind tag beside a variant. Array and Dictionary move their
 * items into shared constant storage, so copying such a value copies a pointer and not the tree
 * below it. The readers look in the variant by C++ type and fall back to an empty value; where one
 * storage type serves two kinds, the tag decides. Comparison also takes the tag first and the
 * contents second.
 */
#include "platform/PlistValue.h"

namespace {

template <typename T> T get(const auto& storage, T fallback = T())
{
    const T* p = std::get_if<T>(&storage);
    return p ? *p : fallback;
}

} // namespace

PlistValue PlistValue::Array(ArrayItems items)
{
    return PlistValue(Kind::Array, std::make_shared<const ArrayItems>(std::move(items)));
}

PlistValue PlistValue::Dictionary(DictItems entries)
{
    return PlistValue(Kind::Dictionary, std::make_shared<const DictItems>(std::move(entries)));
}

QString PlistValue::StringValue() const
{
    return get<QString>(m_value);
}
qint64 PlistValue::IntegerValue() const
{
    return get<qint64>(m_value);
}
bool PlistValue::BoolValue() const
{
    return get<bool>(m_value);
}
QByteArray PlistValue::DataValue() const
{
    return get<QByteArray>(m_value);
}

double PlistValue::RealValue() const
{
    // Real and Date both store a double, so the tag must tell them apart: a date reads as 0.0
    // here. An integer beyond 2^53 may be rounded by the conversion.
    if (m_kind == Kind::Integer)
        return double(IntegerValue());
    return m_kind == Kind::Real ? get<double>(m_value) : 0.0;
}

double PlistValue::AbsoluteTime() const
{
    return m_kind == Kind::Date ? get<double>(m_value) : 0.0;
}

const PlistValue::ArrayItems& PlistValue::Items() const
{
    // A static empty list gives other kinds something to return by reference. A reference to real
    // items lasts only while some value still shares them.
    static const ArrayItems empty;
    const auto* p = std::get_if<std::shared_ptr<const ArrayItems>>(&m_value);
    return p ? **p : empty;
}

const PlistValue::DictItems& PlistValue::Entries() const
{
    static const DictItems empty;
    const auto* p = std::get_if<std::shared_ptr<const DictItems>>(&m_value);
    return p ? **p : empty;
}

const PlistValue* PlistValue::Find(const QString& key) const
{
    // For another kind Entries is empty and the answer is nullptr. The pointer leads into the
    // shared storage, so it must not outlive the last value that holds it.
    for (const auto& [k, v] : Entries())
        if (k == key)
            return &v;
    return nullptr;
}

QString PlistValue::TypeDescription() const
{
    switch (m_kind) {
    case Kind::Null:
        return QStringLiteral("CFNull");
    case Kind::String:
        return QStringLiteral("CFString");
    case Kind::Integer:
    case Kind::Real:
        return QStringLiteral("CFNumber");
    case Kind::Boolean:
        return QStringLiteral("CFBoolean");
    case Kind::Date:
        return QStringLiteral("CFDate");
    case Kind::Data:
        return QStringLiteral("CFData");
    case Kind::Array:
        return QStringLiteral("CFArray");
    case Kind::Dictionary:
        return QStringLiteral("CFDictionary");
    }
    return {};
}

bool PlistValue::operator==(const PlistValue& other) const
{
    // Without this test a date and a real with the same number would be equal.
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Array:
        // The variant would compare the shared pointers by address; comparing the items makes two
        // separately built arrays equal when their contents are.
        return Items() == other.Items();
    case Kind::Dictionary:
        // Order counts: the same entries in another order make an unequal dictionary.
        return Entries() == other.Entries();
    default:
        return m_value == other.m_value;
    }
}
