#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace parlanote {

// The outcome of a typed read: the key is missing, holds a value of another type, or holds a value.
template <typename T>
class DefaultsValue {
public:
    enum class State { Missing, WrongType, Present };

    static DefaultsValue missing() { return DefaultsValue(State::Missing, {}); }
    static DefaultsValue wrongType() { return DefaultsValue(State::WrongType, {}); }
    static DefaultsValue present(T value) { return DefaultsValue(State::Present, std::move(value)); }

    State state() const { return m_state; }
    bool isMissing() const { return m_state == State::Missing; }
    bool isWrongType() const { return m_state == State::WrongType; }
    bool hasValue() const { return m_state == State::Present; }
    const T& value() const { return *m_value; }
    T valueOr(T fallback) const { return hasValue() ? *m_value : std::move(fallback); }

private:
    DefaultsValue(State state, std::optional<T> value)
        : m_state(state)
        , m_value(std::move(value)) {}

    State m_state;
    std::optional<T> m_value;
};

// The user-preferences store: typed values under string keys. Implementations keep the type a value
// was written with, so a read tells a missing key from a value of the wrong type. Main thread only.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    DefaultsValue<qint64> integer(const QString& key) const;
    DefaultsValue<bool> boolean(const QString& key) const;
    DefaultsValue<QString> string(const QString& key) const;
    DefaultsValue<QStringList> stringList(const QString& key) const;
    DefaultsValue<QByteArray> bytes(const QString& key) const;
    bool contains(const QString& key) const { return stored(key).isValid(); }

    void setInteger(const QString& key, qint64 value) { store(key, QVariant::fromValue(value)); }
    void setBoolean(const QString& key, bool value) { store(key, QVariant(value)); }
    void setString(const QString& key, const QString& value) { store(key, QVariant(value)); }
    void setStringList(const QString& key, const QStringList& value) { store(key, QVariant(value)); }
    void setBytes(const QString& key, const QByteArray& value) { store(key, QVariant(value)); }
    virtual void remove(const QString& key) = 0;

protected:
    // An invalid QVariant when the key is missing. Integers come back as qint64, lists as QStringList
    // only when every element is a string.
    virtual QVariant stored(const QString& key) const = 0;
    virtual void store(const QString& key, const QVariant& value) = 0;
};

} // namespace parlanote
