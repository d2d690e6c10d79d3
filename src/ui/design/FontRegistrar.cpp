/*
 * Registers each .ttf file in a folder, in name order, with this process's font database and
 * returns how many loaded. A missing folder returns 0.
 */
#include "ui/design/FontRegistrar.h"

#include "core/support/Logger.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace parlanote::FontRegistrar {

int registerBundledFonts(const QString& folder) {
    const Logger log(LogCategory::Fonts);
    const QDir fonts(folder);
    if (!fonts.exists()) {
        log.error(QStringLiteral("FontRegistrar: no .ttf files found in bundle"));
        return 0;
    }
    int registered = 0;
    for (const QFileInfo& file : fonts.entryInfoList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        // A negative id means the file was rejected. It is logged and left out of the count.
        if (QFontDatabase::addApplicationFont(file.filePath()) < 0)
            log.error(QStringLiteral("FontRegistrar: failed to register %1: not a usable font").arg(file.fileName()));
        else
            ++registered;
    }
    return registered;
}

} // namespace parlanote::FontRegistrar
