#pragma once

#include "core/system/UserDefaults.h"

#include <QSettings>
#include <optional>

namespace parlanote {

// UserDefaults on QSettings, kept as a JSON file so that each value keeps the type it was written with
// (an INI file would turn every value into text). Every write is flushed at once. What sits at the path
// and cannot be the settings file (a link, a FIFO, text that does not parse) is kept aside as
// "defaults.json.corrupt-<time>" and the store starts empty; it is never overwritten with defaults.
class SettingsUserDefaults final : public UserDefaults {
public:
    // The user's store: "Parlanote/defaults.json" in the user's config folder.
    SettingsUserDefaults();
    explicit SettingsUserDefaults(const QString& filePath);

    void remove(const QString& key) override;
    QString fileName() const { return m_settings.fileName(); }
    // Where an unusable file was moved at start, if one was.
    const std::optional<QString>& setAsideFile() const { return m_setAside; }

protected:
    QVariant stored(const QString& key) const override;
    void store(const QString& key, const QVariant& value) override;

private:
    void sync();

    std::optional<QString> m_setAside; // before m_settings: decided before the file is read
    QSettings m_settings;
};

} // namespace parlanote
