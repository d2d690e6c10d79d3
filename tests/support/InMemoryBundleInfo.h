#pragma once

#include "core/system/BundleInfo.h"

#include <QHash>

namespace parlanote::test {

// Bundle values set by the test; a key never set is absent.
class InMemoryBundleInfo final : public BundleInfo {
public:
    InMemoryBundleInfo() = default;
    explicit InMemoryBundleInfo(QHash<QString, QString> values)
        : m_values(std::move(values)) {}

    std::optional<QString> string(const QString& key) const override {
        const auto it = m_values.constFind(key);
        return it == m_values.cend() ? std::nullopt : std::optional(*it);
    }
    void set(const QString& key, const QString& value) { m_values.insert(key, value); }
    void remove(const QString& key) { m_values.remove(key); }

private:
    QHash<QString, QString> m_values;
};

} // namespace parlanote::test
