// Whatever is found in the settings file: every key reads as a value or as nothing, and a file that is
// set aside leaves an empty store.
#include "platform/linux/SettingsUserDefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("defaults.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    const parlanote::SettingsUserDefaults defaults(path);
    for (const char* name : {"hotkeyKeyCode", "hotkeyModifiers", "languageCode", "apiBaseURL", "processingMode",
                             "translationPair", "onboardingCompleted", "microphoneSource", "savedLanguages"}) {
        const QString key = QString::fromLatin1(name);
        (void)defaults.integer(key);
        (void)defaults.boolean(key);
        (void)defaults.string(key);
        (void)defaults.stringList(key);
        (void)defaults.bytes(key);
        if (defaults.setAsideFile() && defaults.contains(key))
            std::abort();
    }
    if (defaults.setAsideFile())
        QFile::remove(*defaults.setAsideFile());
    return 0;
}
