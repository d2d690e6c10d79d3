/*
 * Keeps user defaults in a QSettings store backed by a JSON object file that only the owner can
 * read. QSettings reads and writes that file through a JSON format registered once. Its converters
 * keep byte arrays, string lists and integers round-tripping as the same types. Before opening, an
 * unreadable file is renamed aside. The folder and file are then created with owner-only modes.
 * Each store or remove syncs at once and resets the file mode.
 */
#include "platform/linux/SettingsUserDefaults.h"

#include "core/support/Logger.h"
#include "core/support/PrivateFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace parlanote {

namespace {

const QString bytesMarker = QStringLiteral("$bytes");
// 4 << 20 is 4194304 bytes: the most that the check for an unusable file will read.
constexpr qint64 maxFileBytes = qint64(4) << 20;

bool parses(const QByteArray& data) {
    // An empty or blank file counts as valid empty settings, as it does in readJson.
    if (data.trimmed().isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

QVariant fromJson(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers within qint64 range come back as integers: 3.0 gives qint64 3, while 2.5
        // stays a double. The 9.2e18 bound stays below 2^63, so the cast stays in range.
        const bool integral = std::trunc(number) == number && std::abs(number) < 9.2e18;
        return integral ? QVariant::fromValue(value.toInteger(static_cast<qint64>(number))) : QVariant(number);
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        // String-only arrays become a QStringList, matching how toJson writes one. An empty array
        // also becomes an empty QStringList.
        const bool allStrings =
            std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return v.isString(); });
        if (allStrings) {
            QStringList list;
            for (const QJsonValue& element : array)
                list.append(element.toString());
            return list;
        }
        return array.toVariantList();
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // A single "$bytes" key holding a string is decoded from base64: the QByteArray "hi" is
        // stored as {"$bytes":"aGk="}. Any other object becomes a map.
        if (object.size() == 1 && object.value(bytesMarker).isString())
            return QByteArray::fromBase64(object.value(bytesMarker).toString().toLatin1());
        return object.toVariantMap();
    }
    default:
        // Null and undefined values give an invalid QVariant, which readJson leaves out of the
        // map.
        return {};
    }
}

QJsonValue toJson(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QByteArray:
        return QJsonObject{{bytesMarker, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QJsonValue(value.toLongLong());
    default:
        return QJsonValue::fromVariant(value);
    }
}

bool readJson(QIODevice& device, QSettings::SettingsMap& map) {
    const QByteArray data = device.readAll();
    if (data.trimmed().isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Returning false makes QSettings treat the file as a format error.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QVariant value = fromJson(it.value());
        if (value.isValid())
            map.insert(it.key(), value);
    }
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return device.write(QJsonDocument(object).toJson()) >= 0;
}

QSettings::Format jsonFormat() {
    // The function-local static registers the format only on the first call; later calls reuse it.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

QString userStorePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Parlanote/defaults.json");
}

} // namespace

SettingsUserDefaults::SettingsUserDefaults()
    : SettingsUserDefaults(userStorePath()) {}

namespace {
std::optional<QString> setAsideUnusable(const QString& filePath) {
    const QByteArray native = QFile::encodeName(filePath);
    struct stat info {};
    // lstat does not follow links. A missing path returns here, while a symlink is not a regular
    // file, so it is set aside unread.
    if (::lstat(native.constData(), &info) != 0)
        return std::nullopt;
    const std::optional<QByteArray> contents =
        S_ISREG(info.st_mode) ? PrivateFile::read(filePath, maxFileBytes) : std::nullopt;
    if (contents && parses(*contents))
        return std::nullopt;
    // The file keeps its name plus ".corrupt-" and the UTC time as yyyyMMdd-HHmmss.
    const QString aside = filePath + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    Logger log(LogCategory::App);
    // If the rename fails, the file stays where it is and QSettings opens it as it is.
    if (std::rename(native.constData(), QFile::encodeName(aside).constData()) != 0) {
        log.error(QStringLiteral("settings_file_unusable kept=no"));
        return std::nullopt;
    }
    log.error(QStringLiteral("settings_file_unusable kept=%1").arg(QFileInfo(aside).fileName()));
    return aside;
}

// What the settings say (the cloud's address among them) is the user's alone, whatever the umask.
QString privateStore(const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    QDir().mkpath(folder);
    // The folder is set to owner read, write and search only.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!QFile::exists(filePath)) {
        QFile file(filePath);
        // NewOnly fails if the file appeared in the meantime, so an existing file is never
        // truncated. A new one gets owner read and write only.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return filePath;
}
} // namespace

SettingsUserDefaults::SettingsUserDefaults(const QString& filePath)
    : m_setAside(setAsideUnusable(filePath))
    , m_settings(privateStore(filePath), jsonFormat()) {}

void SettingsUserDefaults::remove(const QString& key) {
    m_settings.remove(key);
    // Every change is written to disk straight away instead of waiting for QSettings to flush.
    sync();
}

// A rewritten file keeps the owner-only mode.
void SettingsUserDefaults::sync() {
    m_settings.sync();
    QFile::setPermissions(m_settings.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

QVariant SettingsUserDefaults::stored(const QString& key) const {
    // A key that is absent gives an invalid QVariant.
    return m_settings.value(key);
}

void SettingsUserDefaults::store(const QString& key, const QVariant& value) {
    m_settings.setValue(key, value);
    sync();
}

} // namespace parlanote
