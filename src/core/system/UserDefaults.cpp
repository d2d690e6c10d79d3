/*
 * Implements the typed reads of the preferences store: each fetches the raw QVariant through the
 * subclass's stored() and sorts it into missing, wrong type or present.
 */
#include "core/system/UserDefaults.h"

namespace parlanote {

namespace {

template <typename T>
DefaultsValue<T> typed(const QVariant& value, QMetaType::Type type) {
    if (!value.isValid())
        return DefaultsValue<T>::missing();
    // The type must match exactly, with no conversion: a value held as int (QMetaType::Int) reads
    // as wrongType from integer(), which accepts only LongLong.
    if (value.metaType().id() != type)
        return DefaultsValue<T>::wrongType();
    return DefaultsValue<T>::present(value.value<T>());
}

} // namespace

DefaultsValue<qint64> UserDefaults::integer(const QString& key) const {
    return typed<qint64>(stored(key), QMetaType::LongLong);
}

DefaultsValue<bool> UserDefaults::boolean(const QString& key) const {
    return typed<bool>(stored(key), QMetaType::Bool);
}

DefaultsValue<QString> UserDefaults::string(const QString& key) const {
    return typed<QString>(stored(key), QMetaType::QString);
}

DefaultsValue<QStringList> UserDefaults::stringList(const QString& key) const {
    return typed<QStringList>(stored(key), QMetaType::QStringList);
}

DefaultsValue<QByteArray> UserDefaults::bytes(const QString& key) const {
    return typed<QByteArray>(stored(key), QMetaType::QByteArray);
}

} // namespace parlanote
