#pragma once

#include "core/system/UserDefaults.h"

#include <QVariantMap>

namespace parlanote::test {

// A user-defaults store that lives in memory. setRaw() plants a value of any type, as a damaged or
// foreign store might hold.
class InMemoryUserDefaults final : public UserDefaults {
public:
    void remove(const QString& key) override { m_values.remove(key); }
    void setRaw(const QString& key, const QVariant& value) { m_values.insert(key, value); }
    QVariant raw(const QString& key) const { return m_values.value(key); }
    QStringList keys() const { return m_values.keys(); }

protected:
    QVariant stored(const QString& key) const override { return m_values.value(key); }
    void store(const QString& key, const QVariant& value) override { m_values.insert(key, value); }

private:
    QVariantMap m_values;
};

} // namespace parlanote::test
