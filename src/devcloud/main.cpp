/*
 * Starts the local cloud server. Command-line options and the engine file are merged into
 * DevCloudOptions, and a bad secret file or engine file ends the process with status 1. With
 * --check-engine the process only probes the configured engines and exits. Otherwise it blocks
 * SIGINT and SIGTERM before building DevCloudServer, so every server thread inherits the mask. It
 * then starts listening, writes the sign-in secret for the bound port, and sleeps in sigwait until
 * a stop signal arrives, when it stops the server.
 */
#include "devcloud/DevCloudServer.h"
#include "devcloud/EngineFile.h"
#include "devcloud/SignInSecretFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>

using namespace parlanote::devcloud;

namespace {

// This Qt does not print an option's default in --help by itself.
QCommandLineOption withDefault(const QString& name, const QString& description, const QString& valueName,
                               const QString& value) {
    // The value is both shown in the help text and set as the option's default, so parser.value
    // returns it when the option is absent. For example, withDefault("port", …, "8000") reads
    // "Port to listen on (0: any free port). [default: 8000]".
    return QCommandLineOption(name, QStringLiteral("%1 [default: %2]").arg(description, value), valueName, value);
}

// The engine file: ~/.config/parlanote-devcloud/engines.json (under $XDG_CONFIG_HOME when set).
QString engineFile() {
    // GenericConfigLocation is ~/.config, or $XDG_CONFIG_HOME when set. The path is recomputed on
    // every call, including inside the help texts.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/parlanote-devcloud/engines.json");
}

// An engine of the file, with the command line's address and model in place of its own.
std::optional<RemoteEngine> overridden(std::optional<RemoteEngine> engine, const QCommandLineParser& parser,
                                       const QCommandLineOption& url, const QCommandLineOption& model,
                                       const char* defaultModel) {
    // A URL on the command line creates an engine even when the file has none. That engine gets
    // the given default model and empty other fields. When the file has an engine, only its base
    // is replaced.
    if (parser.isSet(url)) {
        engine = engine.value_or(RemoteEngine{QUrl(), QString::fromLatin1(defaultModel), QString()});
        engine->base = QUrl(parser.value(url));
    }
    // A model alone changes nothing when neither the file nor the command line names an engine.
    if (parser.isSet(model) && engine)
        engine->model = parser.value(model);
    return engine;
}

// A secret shared by the instances: only from a regular file of this user's that nobody else may read.
std::optional<QString> readSecret(const QString& path) {
    // isFile follows symbolic links, so the link test is separate. The owner must be the real user
    // id. Any group or other read/write bit refuses the file, while execute bits are not looked
    // at.
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.ownerId() != ::getuid() ||
        (info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 256 bytes are read, and surrounding whitespace such as a trailing newline is
    // trimmed. A result shorter than 16 UTF-16 units is refused.
    const QString secret = QString::fromUtf8(file.read(256)).trimmed();
    if (secret.size() < 16)
        return std::nullopt;
    return secret;
}

struct Invocation {
    DevCloudOptions options;
    bool checkEngine = false;
};

// process() prints help or the version and exits for --help and --version. It also exits on
// unknown options, so the code after it only sees accepted options.
Invocation parseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local Parlanote cloud API and sign-in server."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption host = withDefault(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                                QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port =
        withDefault(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                    QStringLiteral("port"), QStringLiteral("8000"));
    const QCommandLineOption db(
        QStringList{QStringLiteral("database"), QStringLiteral("db")},
        QStringLiteral("Where accounts and sessions live: an SQLite file, :memory:, or a PostgreSQL "
                       "connection string (postgresql://user@host/database) shared by several "
                       "instances [default: ~/.local/share/parlanote-devcloud/devcloud.sqlite, "
                       "under $XDG_DATA_HOME when set]."),
        QStringLiteral("database"));
    const QCommandLineOption apiKey(QStringLiteral("api-key"),
                                    QStringLiteral("Require this key as \"apikey\" at the token endpoint [default: "
                                                   "none, any key is accepted]."),
                                    QStringLiteral("key"));
    const QCommandLineOption maxUpload =
        withDefault(QStringLiteral("max-upload-mb"), QStringLiteral("Largest accepted recording."),
                    QStringLiteral("MiB"), QStringLiteral("25"));
    const QCommandLineOption lifetime =
        withDefault(QStringLiteral("token-lifetime"), QStringLiteral("Access token lifetime."),
                    QStringLiteral("seconds"), QStringLiteral("3600"));
    const QCommandLineOption instance(
        QStringLiteral("instance"),
        QStringLiteral("This instance's number (1 to 255) among several behind one load balancer: its streams' ids "
                       "begin with it, and the balancer sends a stream's requests here by them."),
        QStringLiteral("number"));
    const QCommandLineOption secretFile(
        QStringLiteral("sign-in-secret-file"),
        QStringLiteral("Take the sign-in secret from this file (yours, readable by you alone) instead of making "
                       "one: every instance behind one address needs the same."),
        QStringLiteral("file"));
    const QCommandLineOption testControls(QStringLiteral("test-controls"),
                                          QStringLiteral("Offer the test controls under /_admin/ (fault injection) to "
                                                         "this machine's test tools."));
    const QCommandLineOption recognizerUrl(
        QStringLiteral("recognizer-url"),
        QStringLiteral("An OpenAI-compatible speech server for whole recordings (its address without /v1); the "
                       "built-in recogniser answers whenever it does not. The key, if it needs one, goes in %1.")
            .arg(engineFile()),
        QStringLiteral("url"));
    const QCommandLineOption recognizerModel(QStringLiteral("recognizer-model"),
                                             QStringLiteral("The model to ask that server for [default: the engine "
                                                            "file's, else whisper-1]."),
                                             QStringLiteral("name"));
    const QCommandLineOption processorUrl(
        QStringLiteral("processor-url"),
        QStringLiteral("An OpenAI-compatible chat server (a local language model) for clean-up and translation (its "
                       "address without /v1); the built-in processor answers whenever it does not. The key, if it "
                       "needs one, goes in %1.")
            .arg(engineFile()),
        QStringLiteral("url"));
    const QCommandLineOption processorModel(QStringLiteral("processor-model"),
                                            QStringLiteral("The model to ask that server for [default: the engine "
                                                           "file's, else llama3.2]."),
                                            QStringLiteral("name"));
    const QCommandLineOption checkEngine(QStringLiteral("check-engine"),
                                         QStringLiteral("Say whether the engines answer and which models they list, "
                                                        "then exit."));
    parser.addOptions({host, port, db, apiKey, maxUpload, lifetime, instance, secretFile, testControls, recognizerUrl,
                       recognizerModel, processorUrl, processorModel, checkEngine});
    parser.process(app);

    Invocation invocation;
    invocation.checkEngine = parser.isSet(checkEngine);
    DevCloudOptions& options = invocation.options;
    options.host = parser.value(host);
    // toInt gives 0 for a non-number, which the help text describes as any free port.
    options.port = parser.value(port).toInt();
    options.apiKey = parser.value(apiKey);
    // MiB to bytes: the default 25 gives 25 × 1024 × 1024 = 26,214,400.
    options.maxUploadBytes = parser.value(maxUpload).toLongLong() * 1024 * 1024;
    // At least one second: "0", "-5" or a non-number all become 1.
    options.accessTokenLifetimeSeconds = std::max<qint64>(1, parser.value(lifetime).toLongLong());
    options.databasePath = parser.value(db);
    options.testControls = parser.isSet(testControls);
    // When unset or not a number the value is 0, which means random ids. Out-of-range values are
    // clamped, so 300 gives 255 and -4 gives 0.
    options.instance = std::clamp(parser.value(instance).toInt(), 0, 255);
    // Without this option, options.signInSecret keeps its default.
    if (parser.isSet(secretFile)) {
        const std::optional<QString> secret = readSecret(parser.value(secretFile));
        if (!secret) {
            std::fprintf(stderr, "parlanote-devcloud: %s is not a secret of yours alone (0600)\n",
                         qPrintable(parser.value(secretFile)));
            std::exit(1);
        }
        options.signInSecret = *secret;
    }
    // The folder is created when needed and restricted to its owner (0700) on every run before the
    // SQLite path is built inside it.
    if (options.databasePath.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                               QStringLiteral("/parlanote-devcloud");
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        options.databasePath = folder + QStringLiteral("/devcloud.sqlite");
    }
    QString error;
    // Any error text from loading the engine file is fatal, before anything listens.
    const Engines engines = EngineFile::load(engineFile(), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "parlanote-devcloud: %s\n", qPrintable(error));
        std::exit(1);
    }
    options.engineFile = engineFile();
    // The built-in model name is used only when the command line gives a URL and the file has no
    // engine for that role.
    options.recognizer = overridden(engines.recognizer, parser, recognizerUrl, recognizerModel, "whisper-1");
    options.processor = overridden(engines.processor, parser, processorUrl, processorModel, "llama3.2");
    return invocation;
}

// What --check-engine says of one engine; the key is never printed.
bool checkEngine(const char* role, const std::optional<RemoteEngine>& engine, const char* builtIn) {
    // No engine configured counts as success, because the built-in one answers.
    if (!engine) {
        std::printf("%s: none set, the built-in %s answers.\n", role, builtIn);
        return true;
    }
    // models() asks the server for its model list. text holds the listing when it answered
    // (possibly empty) and is empty otherwise, with the reason in failure.
    const RemoteRecognizer::Answer models = RemoteRecognizer(*engine).models();
    // RemoveUserInfo drops any user and password written into the URL, so credentials embedded in
    // the address are not printed.
    const QString where = engine->base.toString(QUrl::RemoveUserInfo);
    if (!models.text) {
        std::printf("%s: %s did not answer as an OpenAI-compatible server (%s).\n", role, qPrintable(where),
                    qPrintable(models.failure));
        return false;
    }
    std::printf("%s: %s answered; it lists: %s. Model in use: %s.\n", role, qPrintable(where),
                qPrintable(models.text->isEmpty() ? QStringLiteral("no models") : *models.text),
                qPrintable(engine->model));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("parlanote-devcloud"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PARLANOTE_VERSION));
    const Invocation invocation = parseOptions(app);
    // The exit status is 0 only when both roles are either unset or answered.
    if (invocation.checkEngine) {
        const bool speech = checkEngine("Speech", invocation.options.recognizer, "recogniser (PocketSphinx)");
        const bool text = checkEngine("Clean-up and translation", invocation.options.processor, "processor");
        return speech && text ? 0 : 1;
    }
    const DevCloudOptions& options = invocation.options;
    // These lines announce the remote engines without any user info in their addresses.
    if (options.recognizer)
        std::fprintf(stderr, "parlanote-devcloud: whole recordings go to %s (model %s) first\n",
                     qPrintable(options.recognizer->base.toString(QUrl::RemoveUserInfo)),
                     qPrintable(options.recognizer->model));
    if (options.processor)
        std::fprintf(stderr, "parlanote-devcloud: clean-up and translation go to %s (model %s) first\n",
                     qPrintable(options.processor->base.toString(QUrl::RemoveUserInfo)),
                     qPrintable(options.processor->model));

    // The server's threads inherit a mask without SIGINT and SIGTERM; this thread waits for them.
    sigset_t stopSignals;
    // The mask must be set before DevCloudServer exists at the next step. Threads made earlier
    // would still take the signals, and their default action would end the process without
    // server.stop().
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        DevCloudServer server(options);
        // start returns the port actually bound, which differs from options.port when 0 asked for
        // any free port. A negative value means listening failed.
        const int port = server.start();
        if (port < 0) {
            std::fprintf(stderr, "parlanote-devcloud: cannot listen on %s:%d\n", qPrintable(options.host),
                         options.port);
            return 1;
        }
        // The secret file is named by the bound port. Failing to write it is reported, but the
        // server keeps running.
        const SignInSecretFile secret(port, server.signInSecret());
        if (!secret.written())
            std::fprintf(stderr, "parlanote-devcloud: cannot write the sign-in secret to %s\n",
                         qPrintable(secret.path()));
        std::fprintf(stderr, "parlanote-devcloud: listening on http://%s:%d\n", qPrintable(options.host), port);
        int received = 0;
        // This waits until SIGINT or SIGTERM is pending. Which of the two arrived is not used.
        sigwait(&stopSignals, &received);
        std::fprintf(stderr, "parlanote-devcloud: stopping\n");
        // The server is stopped explicitly before it is destroyed at the end of the try block.
        server.stop();
    } catch (const std::exception& error) {
        // An exception thrown while building, starting or stopping the server ends the process
        // with status 1.
        std::fprintf(stderr, "parlanote-devcloud: %s\n", error.what());
        return 1;
    }
    return 0;
}
