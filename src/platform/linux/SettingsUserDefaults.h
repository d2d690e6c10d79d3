#pragma once

#include "core/system/UserDefaults.h"

#include <QSettings>

namespace parlanote {

// UserDefaults on QSettings, kept as a JSON file so that each value keeps the type it was written with
// (an INI file would turn every value into text). Every write is flushed at once.
class SettingsUserDefaults final : public UserDefaults {
public:
    // The user's store: "Parlanote/defaults.json" in the user's config folder.
    SettingsUserDefaults();
    explicit SettingsUserDefaults(const QString& filePath);

    void remove(const QString& key) override;
    QString fileName() const { return m_settings.fileName(); }

protected:
    QVariant stored(const QString& key) const override;
    void store(const QString& key, const QVariant& value) override;

private:
    void sync();

    QSettings m_settings;
};

} // namespace parlanote
