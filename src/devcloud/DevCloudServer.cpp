/*
 * Runs the development cloud as an HTTP server that signs users in, turns uploaded or streamed
 * speech into text, post-processes text and expands vocabulary. The constructor builds the account
 * store, dictionary, recognizer, engine settings, streaming sessions and sign-in limiter, and
 * addRoutes binds each path to a member through wrappers. The wrappers authenticate the caller,
 * hold a transcription place, or read a bounded body before the member runs. Every request first
 * passes applyFault and ends in the logger, which feeds the metrics. bind must succeed before run
 * or start; stop joins the listening thread.
 */
#include "devcloud/DevCloudServer.h"

#include "core/support/HiddenCharacters.h"
#include "devcloud/AccountDatabase.h"
#include "devcloud/AudioDecoder.h"
#include "devcloud/EngineSettings.h"
#include "devcloud/GuardedHttpServer.h"
#include "devcloud/MultipartForm.h"
#include "devcloud/PronouncingDictionary.h"
#include "devcloud/RemoteWriter.h"
#include "devcloud/SignInLimiter.h"
#include "devcloud/SpeechRecognizer.h"
#include "devcloud/TextProcessor.h"
#include "devcloud/TranscriptionSessions.h"
#include "devcloud/VocabularyExpander.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrlQuery>
#include <cstdio>
#include <cstring>
#include <httplib.h>

namespace parlanote::devcloud {

namespace {

// Content type of every JSON reply; applyFault also uses it for the broken response it sends.
constexpr char jsonType[] = "application/json";
// 1 MiB, or 1,048,576 bytes: the most a JSON body may hold, and the body limit of every JSON
// route. A body of 1,048,577 bytes is refused with 413.
constexpr qint64 maxJsonBytes = 1024 * 1024;
// Caps the number of words in a vocabulary object and the number of words taken from a
// compatible-API prompt; each word may still have any number of variants.
constexpr qsizetype maxVocabularyWords = 500;

// Wall-clock seconds with millisecond fraction: 1,700,000,000,123 ms gives 1,700,000,000.123.
// Token lifetimes are checked against this value.
double now() {
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

// Each request is served start to end on one worker thread, which times it for the log line.
thread_local QElapsedTimer requestTimer;

// Writes status and compact JSON together, so each JSON answer in this file goes through one place
// and has the same content type.
void reply(httplib::Response& response, int status, const QJsonObject& body) {
    response.status = status;
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), jsonType);
}

// The common error shape is one object with a "detail" string, for example {"detail":"no such
// session"} with 404.
void detail(httplib::Response& response, int status, const QString& text) {
    reply(response, status, {{QStringLiteral("detail"), text}});
}

// A JSON object body, or nothing (after answering 400) when the body is not one.
std::optional<QJsonObject> jsonBody(const httplib::Request& request, httplib::Response& response) {
    // The size check comes before parsing, so an oversized body is never handed to the JSON
    // parser.
    if (qint64(request.body.size()) > maxJsonBytes) {
        detail(response, 413, QStringLiteral("body too large"));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
    // An empty body, invalid JSON, or valid JSON that is an array or scalar (for example "[1,2]")
    // all get the same 400.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        detail(response, 400, QStringLiteral("the body must be a JSON object"));
        return std::nullopt;
    }
    return document.object();
}

// A map from word to variants, or nothing when the value has another shape.
std::optional<QMap<QString, QStringList>> vocabularyFrom(const QJsonValue& value) {
    // Callers rely on three outcomes: an empty map for absent or null, a filled map for a valid
    // object, and nothing for any other shape.
    QMap<QString, QStringList> vocabulary;
    if (value.isUndefined() || value.isNull())
        return vocabulary;
    // The limit counts keys, not variants: 501 words are refused even if each has no variants.
    if (!value.isObject() || value.toObject().size() > maxVocabularyWords)
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // One bad entry anywhere refuses the whole vocabulary. A key mapped to a string instead of an
    // array, or an array holding a number, returns nothing rather than a partial map.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray())
            return std::nullopt;
        QStringList variants;
        for (const QJsonValue& variant : it.value().toArray()) {
            if (!variant.isString())
                return std::nullopt;
            variants.append(variant.toString());
        }
        vocabulary.insert(it.key(), variants);
    }
    return vocabulary;
}

// The shape of a token response. expires_at is truncated to whole seconds by the cast, so
// 1,700,000,000.9 is sent as 1,700,000,000.
QJsonObject sessionJson(const IssuedSession& session) {
    return {{QStringLiteral("access_token"), session.accessToken},
            {QStringLiteral("refresh_token"), session.refreshToken},
            {QStringLiteral("token_type"), QStringLiteral("bearer")},
            {QStringLiteral("expires_in"), session.expiresIn},
            {QStringLiteral("expires_at"), qint64(session.expiresAt)}};
}

// The application's random "state" goes back in the callback; anything else is not one and is dropped.
QString plausibleState(const QString& state) {
    // The pattern accepts 1 to 128 characters from letters, digits, underscore and hyphen. An
    // empty string fails it, so an absent state stays empty. A value with "<", a quote or "&" is
    // dropped, which is what lets signInHtml put state and secret into attributes unescaped.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return pattern.match(state).hasMatch() ? state : QString();
}

// %1 is the escaped e-mail, %2 the escaped error paragraph, %3 and %4 the hidden state and secret
// inputs, each left out when empty. State and secret are inserted unescaped, so every caller
// passes them through plausibleState first.
QString signInHtml(const QString& email, const QString& state, const QString& secret, const QString& error) {
    return QStringLiteral(
               "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in to Parlanote</title>"
               "<style>body{font-family:sans-serif;max-width:24rem;margin:4rem auto}input,button{font-size:1rem;"
               "padding:.5rem;width:100%;box-sizing:border-box;margin:.25rem 0}.error{color:#b00}</style></head>"
               "<body><h1>Sign in to Parlanote</h1><p>This server on your computer signs in its owner: the page "
               "Parlanote opens carries a secret only your files hold. Your account is made on first use.</p>%2"
               "<form method=\"post\" action=\"/signin\"><label for=\"email\">E-mail</label>"
               "<input id=\"email\" name=\"email\" type=\"email\" required value=\"%1\">%3%4"
               "<button type=\"submit\">Sign in</button></form></body></html>")
        .arg(email.toHtmlEscaped(),
             error.isEmpty() ? QString() : "<p class=\"error\">" + error.toHtmlEscaped() + "</p>",
             state.isEmpty() ? QString() : "<input type=\"hidden\" name=\"state\" value=\"" + state + "\">",
             secret.isEmpty() ? QString() : "<input type=\"hidden\" name=\"secret\" value=\"" + secret + "\">");
}

// No spaces, line breaks, invisible or direction-changing characters: an address shows as what it is.
bool plausibleEmail(const QString& email) {
    // Worked cases: "@x" has "@" at 0 and fails; "a@" has it at the last index and fails; "a@b"
    // passes. Only the first "@" is looked at, and anything over 254 characters is refused.
    const qsizetype at = email.indexOf(u'@');
    return email.size() <= 254 && at > 0 && at < email.size() - 1 && !hasHiddenCharacters(email);
}

// The server takes a multipart body apart as it arrives, where no limit sees what comes before its first
// boundary: while it is read, the request does not say it is one.
class ContentTypeHidden {
public:
    // While this object lives, the request shows no Content-Type, so the server's reader delivers
    // raw bytes instead of parsed parts. The destructor puts the header back. It only affects the
    // request it was given and changes nothing when hide is false or the header is absent.
    ContentTypeHidden(const httplib::Request& request, bool hide)
        : m_request(const_cast<httplib::Request&>(request)) {
        const auto it = m_request.headers.find("Content-Type");
        // Nothing is remembered when there is nothing to hide, so the destructor adds no header
        // the request never had.
        if (!hide || it == m_request.headers.end())
            return;
        m_value = it->second;
        m_request.headers.erase(it);
        m_hidden = true;
    }
    // Restoring in the destructor means the header comes back even if the read throws, so later
    // code such as is_multipart_form_data still sees the original type.
    ~ContentTypeHidden() {
        if (m_hidden)
            m_request.headers.emplace("Content-Type", m_value);
    }
    ContentTypeHidden(const ContentTypeHidden&) = delete;
    ContentTypeHidden& operator=(const ContentTypeHidden&) = delete;

private:
    // Bound to the caller's request through a const_cast, so this object must not outlive that
    // request.
    httplib::Request& m_request;
    std::string m_value;
    bool m_hidden = false;
};

// Constant time: how much of a guess was right does not show in the answer's timing.
bool sameSecret(const QString& given, const QString& secret) {
    const QByteArray a = given.toUtf8();
    const QByteArray b = secret.toUtf8();
    // A length mismatch marks the guess wrong at once, but the loop still runs over the whole
    // secret, so timing depends only on the secret's length.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    // Bytes past the end of a shorter guess are compared against zero. Example: secret "abcd",
    // guess "ab": the sizes differ, so the difference is already 1, and the loop still visits all
    // four bytes.
    for (qsizetype i = 0; i < b.size(); ++i)
        difference |= static_cast<unsigned char>(b[i] ^ (i < a.size() ? a[i] : 0));
    // An empty configured secret never matches, even an empty guess, so sign-in stays closed
    // rather than open when no secret is set.
    return difference == 0 && !secret.isEmpty();
}

// 8 words of 4 bytes give 32 random bytes, which base64url without padding turns into 43
// characters. All of them are in plausibleState's alphabet, so the secret survives the round trip
// through the sign-in page's hidden field.
QString randomSecret() {
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A loopback caller that sends the header as "1" and no Origin: a tool or the application on this
// machine, never a web page (a browser sends Origin and cannot add the header to a simple request).
bool fromThisMachine(const httplib::Request& request, const char* header) {
    const std::string& from = request.remote_addr;
    // All three conditions must hold: loopback source, no Origin header, and the named header
    // exactly "1". A value like "true" or "1 " fails.
    const bool loopback = from == "127.0.0.1" || from == "::1" || from == "::ffff:127.0.0.1";
    return loopback && !request.has_header("Origin") && request.get_header_value(header) == "1";
}

} // namespace

// A place in the line for the recognisers, given back when the request is answered.
class DevCloudServer::TranscriptionLine {
public:
    // Every construction increments the shared count, and entry is granted only when the new value
    // is at most capacity. With capacity 4 and four uploads running, a fifth sees 5 and is
    // refused.
    TranscriptionLine(std::atomic<int>& line, int capacity)
        : m_line(line)
        , m_entered(++line <= capacity) {}
    // Decrements even when entry was refused, which balances the increment in the constructor, so
    // refused requests do not leak places.
    ~TranscriptionLine() { --m_line; }
    TranscriptionLine(const TranscriptionLine&) = delete;
    TranscriptionLine& operator=(const TranscriptionLine&) = delete;
    bool entered() const { return m_entered; }

private:
    std::atomic<int>& m_line;
    bool m_entered;
};

// What an authenticated handler learns about its caller: the account found for the bearer token.
struct DevCloudServer::Caller {
    Account account;
};

// Construction order matters: the dictionary is made before the recognizer, which is given a
// reference to it, and the recognizer before the sessions, which use it. The HTTP server is built
// in the initializer list with the header deadline from the options.
DevCloudServer::DevCloudServer(DevCloudOptions options)
    : m_options(std::move(options))
    , m_server(std::make_unique<GuardedHttpServer>(GuardedHttpServer::Limits{.headers = m_options.headerDeadline})) {
    // Access tokens issued by the account store last accessTokenLifetimeSeconds; an empty
    // modelDirectory falls back to the recognizer's default below.
    m_accounts = AccountStorage::open(m_options.databasePath, m_options.accessTokenLifetimeSeconds);
    const QString models =
        m_options.modelDirectory.isEmpty() ? SpeechRecognizer::defaultModelDirectory() : m_options.modelDirectory;
    // The pronouncing dictionary is read from the model directory and is shared by the recognizer
    // and the vocabulary expander.
    m_dictionary = std::make_unique<PronouncingDictionary>(models + QStringLiteral("/cmudict-en-us.dict"));
    m_recognizer = std::make_unique<SpeechRecognizer>(models, *m_dictionary, m_options.recognizerWorkers);
    m_engines =
        std::make_unique<EngineSettings>(Engines{m_options.recognizer, m_options.processor}, m_options.engineFile);
    // A streamed dictation may be as long as the largest upload holds (AAC at 32 kbit/s is 4 kB a second).
    m_sessions = std::make_unique<TranscriptionSessions>(
        *m_recognizer, std::min(m_options.maxUploadBytes / 4000, qint64(m_options.maxAudioSeconds)) * 16000,
        m_options.recognizerWorkers, m_options.instance);
    // The sessions made just above cap a dictation at min(maxUploadBytes / 4000, maxAudioSeconds)
    // seconds of 16,000 samples. With 8,000,000 bytes and 600 seconds that is min(2000, 600) ×
    // 16,000 = 9,600,000 samples. Their finished segments are sent to whichever remote recognizer
    // is current at that moment, and their log lines go through log.
    m_sessions->sendSegmentsTo([this] { return m_engines->current().recognizer; },
                               [this](const QString& line) { log(line); });
    m_signIns = std::make_unique<SignInLimiter>(m_options.signInsPerAddress, m_options.signInsPerClient);
    // With no configured secret a fresh one is drawn at each start, so sign-in pages opened before
    // a restart stop working after it.
    m_signInSecret = m_options.signInSecret.isEmpty() ? randomSecret() : m_options.signInSecret;
    // Small replies such as streaming partials are sent without waiting to be coalesced.
    m_server->set_tcp_nodelay(true);
    // Each open connection holds a worker while it waits for its next request (32 of them): enough for the
    // streams, uploads and probes of a few clients, and idle connections let go soon.
    m_server->set_keep_alive_timeout(2);
    // A client that stalls for 10 seconds in the middle of a read loses its connection.
    m_server->set_read_timeout(10);
    // The server's own cap is payloadLimit, the largest of the per-route limits, and each route's
    // readBody applies its smaller limit on top.
    m_server->set_payload_max_length(payloadLimit());
    addRoutes();
}

DevCloudServer::~DevCloudServer() {
    stop();
}

// Every route is wrapped, so the order of work is fixed: pre-routing (timer, fault), then
// authentication where needed, then the transcription place for uploads, then the bounded body,
// then the member. The logger runs last for each request.
void DevCloudServer::addRoutes() {
    httplib::Server& server = *m_server;
    // Runs before routing for every request. It starts the per-thread timer and tells
    // GuardedHttpServer the headers have been read. An applied fault answers the request and skips
    // routing entirely.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        requestTimer.start();
        GuardedHttpServer::headersRead();
        return applyFault(request, response) ? httplib::Server::HandlerResponse::Handled
                                             : httplib::Server::HandlerResponse::Unhandled;
    });
    // For routes without a body, bodyRead is signalled before the member runs, since nothing more
    // will be read.
    const auto open = [this](auto method) {
        return [this, method](const httplib::Request& request, httplib::Response& response) {
            GuardedHttpServer::bodyRead();
            (this->*method)(request, response);
        };
    };
    // Bodies are read here rather than by the server, which would buffer chunked bodies without a limit.
    const auto openWithBody = [this](auto method, std::size_t limit) {
        // The member receives a copy of the request with the body filled in, not the original.
        // When readBody refuses, it has already answered and the member is never called.
        return [this, method, limit](const httplib::Request& request, httplib::Response& response,
                                     const httplib::ContentReader& reader) {
            if (const auto whole = readBody(request, reader, response, limit))
                (this->*method)(*whole, response);
        };
    };
    // The caller is known before a byte of the body is read: a stranger's body is never taken in.
    const auto signedIn = [this](auto method) {
        // Routes without a body that need an account. authenticate answers 401 itself, so the
        // member runs only with a known caller.
        return [this, method](const httplib::Request& request, httplib::Response& response) {
            GuardedHttpServer::bodyRead();
            if (const auto caller = authenticate(request, response))
                (this->*method)(request, response, *caller);
        };
    };
    const auto signedInWithBody = [this](auto method, std::size_t limit) {
        return [this, method, limit](const httplib::Request& request, httplib::Response& response,
                                     const httplib::ContentReader& reader) {
            // Authentication happens before readBody, so an unauthenticated request's body is left
            // unread and its connection is closed.
            const auto caller = authenticate(request, response);
            if (!caller)
                return;
            if (const auto whole = readBody(request, reader, response, limit))
                (this->*method)(*whole, response, *caller);
        };
    };
    // For the load balancer and the monitoring: no account data, so no caller needs to be known.
    server.Get("/healthz", open(&DevCloudServer::health));
    // Readiness can turn 503 while the process is still alive; health only proves it answers.
    server.Get("/readyz", open(&DevCloudServer::readiness));
    server.Get("/metrics", open(&DevCloudServer::metrics));
    // The token route is open because the refresh token in its body is the credential; its body is
    // capped at maxJsonBytes.
    server.Post("/auth/v1/token", openWithBody(&DevCloudServer::tokenEndpoint, maxJsonBytes));
    server.Post("/auth/v1/logout", signedInWithBody(&DevCloudServer::logout, maxJsonBytes));
    server.Get("/signin", open(&DevCloudServer::signInPage));
    // The sign-in form is capped at maxFormBytes, separately from JSON bodies.
    server.Post("/signin", openWithBody(&DevCloudServer::signIn, maxFormBytes));
    server.Get("/v1/me", signedIn(&DevCloudServer::me));
    server.Delete("/v1/me", signedIn(&DevCloudServer::deleteMe));
    // An upload holds its place in the line for the recognisers before its body is read.
    const auto upload = [this](auto method) {
        return [this, method](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
            const auto caller = authenticate(request, response);
            if (!caller)
                return;
            // The place is held until the handler returns, through recognition, so the count
            // covers both uploads waiting for a decoder and uploads being recognised.
            const TranscriptionLine place(m_transcriptionsInLine, m_options.maxTranscriptionsInLine);
            if (!place.entered()) {
                // Answering without reading the body leaves its bytes on the socket; closing stops
                // them from being read as the next request.
                response.set_header("Connection", "close"); // the body stays unread
                response.set_header("Retry-After", "1");
                detail(response, 503, QStringLiteral("too many transcriptions at once"));
                return;
            }
            // Uploads use the largest limit, payloadLimit. The file part itself is measured
            // against maxUploadBytes later, in decodeUpload.
            if (const auto whole = readBody(request, reader, response, payloadLimit()))
                (this->*method)(*whole, response, *caller);
        };
    };
    // Both upload routes share the line and the body limit and differ only in how they read fields
    // and answer.
    server.Post("/v1/transcribe", upload(&DevCloudServer::transcribe));
    // The same recogniser through the OpenAI-compatible API, for other tools and other local clouds.
    server.Post("/v1/audio/transcriptions", upload(&DevCloudServer::transcribeLikeOpenAI));
    server.Get("/v1/models", signedIn(&DevCloudServer::models));
    server.Get("/_engines", signedIn(&DevCloudServer::engineSettings));
    server.Put("/_engines", signedInWithBody(&DevCloudServer::changeEngines, maxJsonBytes));
    server.Post("/_engines/test", signedInWithBody(&DevCloudServer::testEngine, maxJsonBytes));
    server.Post("/v1/transcribe/sessions", signedInWithBody(&DevCloudServer::openSession, maxJsonBytes));
    // The capture group takes a 36-character id of hex digits and hyphens, read by the handlers as
    // request.matches[1]. Other ids do not match the route at all, so the server's own not-found
    // answer applies.
    server.Post(R"(/v1/transcribe/sessions/([0-9a-f-]{36})/audio)",
                signedInWithBody(&DevCloudServer::appendToSession, maxJsonBytes));
    server.Post(R"(/v1/transcribe/sessions/([0-9a-f-]{36})/finish)",
                signedInWithBody(&DevCloudServer::finishSession, maxJsonBytes));
    server.Delete(R"(/v1/transcribe/sessions/([0-9a-f-]{36}))", signedIn(&DevCloudServer::discardSession));
    server.Post("/v1/process", signedInWithBody(&DevCloudServer::process, maxJsonBytes));
    server.Post("/v1/vocabulary/expand", signedInWithBody(&DevCloudServer::expand, maxJsonBytes));
    // The fault routes exist only when test controls are enabled. Even then they skip account
    // checks and rely on adminAllowed.
    if (m_options.testControls) {
        server.Post("/_admin/faults", openWithBody(&DevCloudServer::addFault, maxJsonBytes));
        // Clears every injected fault at once and answers 204 with no body.
        server.Delete("/_admin/faults", [this](const httplib::Request& request, httplib::Response& response) {
            if (!adminAllowed(request, response))
                return;
            m_faults.clear();
            response.status = 204;
        });
    }
    // A database that does not answer is a reason to try again shortly, not a fault.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        // Rethrowing is how the handler recovers the type of the stored exception.
        try {
            std::rethrow_exception(error);
        } catch (const StorageUnavailable&) {
            response.set_header("Retry-After", "5");
            detail(response, 503, QStringLiteral("database unavailable"));
        } catch (...) {
            detail(response, 500, QStringLiteral("internal error"));
        }
    });
    // Runs after each response: it marks the response for GuardedHttpServer, measures the time
    // since pre-routing, and reports the request to the optional stderr log, the metrics and the
    // onRequestServed callback.
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        GuardedHttpServer::responded();
        // A thread that never ran pre-routing for this request has an invalid timer, and then 0 ms
        // is reported rather than a stale value.
        const double milliseconds = requestTimer.isValid() ? requestTimer.nsecsElapsed() / 1e6 : 0.0;
        if (m_options.logRequests)
            std::fprintf(stderr, "%s %s %d %.1fms\n", request.method.c_str(), request.path.c_str(), response.status,
                         milliseconds);
        // Metrics take seconds while the log and callback take milliseconds: 12.5 ms is recorded
        // as 0.0125.
        m_metrics.served(QString::fromStdString(request.method), QString::fromStdString(request.path), response.status,
                         milliseconds / 1000.0);
        if (m_options.onRequestServed)
            m_options.onRequestServed(QString::fromStdString(request.path), response.status, milliseconds);
    });
}

// Every byte counts against the limit, a multipart body's too: it is read whole as it came, and taken
// apart afterwards.
std::optional<httplib::Request> DevCloudServer::readBody(const httplib::Request& original,
                                                         const httplib::ContentReader& reader,
                                                         httplib::Response& response, std::size_t limit) const {
    // A copy is filled, so the original request is not changed apart from the header that
    // ContentTypeHidden removes and restores.
    httplib::Request request = original;
    std::size_t received = 0;
    bool tooLarge = false;
    // Every chunk is counted, even those past the limit. Once the total passes the limit the chunk
    // is not kept, and returning false stops the reader. With a 1,048,576 limit, chunks of 600,000
    // and 500,000 give 1,100,000, so the second is dropped and the read ends.
    const auto take = [&](const char* data, std::size_t size) {
        received += size;
        tooLarge = received > limit;
        if (!tooLarge)
            request.body.append(data, size);
        return !tooLarge;
    };
    // A boundary is found only for a multipart Content-Type; for any other body this stays empty
    // and the body is kept as sent.
    const std::optional<std::string> boundary = MultipartForm::boundary(request.get_header_value("Content-Type"));
    bool complete = false;
    {
        // The server would otherwise take a multipart body apart as it arrives, where no limit sees it.
        const ContentTypeHidden hidden(original, boundary.has_value());
        // complete is false when take refused a chunk or the connection failed before the body
        // ended.
        complete = reader(take);
    }
    // Signalled after the body whether or not it was read in full.
    GuardedHttpServer::bodyRead();
    // Parts are parsed only from a complete body, into request.files, the same place the server's
    // own parser fills.
    if (complete && boundary) {
        const bool parsed = MultipartForm::parse(request.body, *boundary, request.files);
        std::string().swap(request.body); // the parts hold it now: an upload is not kept twice
        if (!parsed) {
            detail(response, 400, QStringLiteral("the multipart form could not be read"));
            return std::nullopt;
        }
    }
    // A complete body is returned to the route wrapper, which passes it to the member.
    if (complete)
        return request;
    // What is left of the body is not read: the connection cannot carry another request.
    response.set_header("Connection", "close");
    // A 413 can come from this limit or be already set on the response; otherwise an incomplete
    // read is a 400. The message shows the limit in KB: 1,048,576 gives "1024 KB".
    if (tooLarge || response.status == 413)
        detail(response, 413, QStringLiteral("the request is larger than %1 KB").arg(limit / 1024));
    else
        detail(response, 400, QStringLiteral("the request body could not be read"));
    return std::nullopt;
}

std::size_t DevCloudServer::payloadLimit() const {
    // Twice the upload size plus 1 MiB: with 10,000,000 bytes allowed that is 21,048,576 bytes.
    // This leaves room for multipart framing and form fields around the file.
    return std::size_t(m_options.maxUploadBytes) * 2 + maxJsonBytes;
}

// Returns the bound port or -1. Port 0 lets the system choose one, and the chosen port is
// returned.
int DevCloudServer::bind() {
    const std::string host = m_options.host.toStdString();
    // With a fixed port, success returns that port and failure returns -1.
    m_port = m_options.port == 0 ? m_server->bind_to_any_port(host)
                                 : (m_server->bind_to_port(host, m_options.port) ? m_options.port : -1);
    // GuardedHttpServer is told the result, -1 included.
    m_server->bound(m_port);
    return m_port;
}

// Blocks the calling thread until stop; bind must have succeeded first.
void DevCloudServer::run() {
    m_server->listen_after_bind();
}

// Binds, serves on a new thread and returns the port once the server reports it is running, so a
// caller can send requests as soon as this returns.
int DevCloudServer::start() {
    if (bind() < 0)
        return -1;
    m_thread = std::thread([this] { run(); });
    // Polls every millisecond rather than returning before the listener is up.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_port;
}

// Tells the server to stop, then joins the listening thread if start made one. When only run was
// used on another thread, that thread is not joined here.
void DevCloudServer::stop() {
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QUrl DevCloudServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://%1:%2%3").arg(m_options.host).arg(m_port).arg(path));
}

// Success needs the exact prefix "Bearer " followed by a token that the account store accepts at
// the current time. A missing header, a different scheme or case such as "bearer", or an expired
// token all end in 401.
std::optional<DevCloudServer::Caller> DevCloudServer::authenticate(const httplib::Request& request,
                                                                   httplib::Response& response) {
    const QString header = QString::fromStdString(request.get_header_value("Authorization"));
    if (header.startsWith(QStringLiteral("Bearer "))) {
        // mid(7) skips the seven characters of "Bearer " and trimming removes extra spaces around
        // the token.
        if (const auto account = m_accounts->accountForAccessToken(header.mid(7).trimmed(), now()))
            return Caller{*account};
    }
    // The body, if any, is not read: the connection cannot carry another request.
    response.set_header("Connection", "close");
    detail(response, 401, QStringLiteral("missing, unknown or expired access token"));
    return std::nullopt;
}

// Refreshes a session in the token exchange format. The checks run in order: API key (only when
// one is configured), grant_type query parameter, JSON body, then the refresh token. Each failure
// has its own error body.
void DevCloudServer::tokenEndpoint(const httplib::Request& request, httplib::Response& response) {
    // The key is compared as exact text in the "apikey" header; an empty configured key turns the
    // check off.
    if (!m_options.apiKey.isEmpty() && request.get_header_value("apikey") != m_options.apiKey.toStdString()) {
        reply(response, 401, {{QStringLiteral("msg"), QStringLiteral("Invalid API key")}});
        return;
    }
    // Only grant_type=refresh_token, given in the query string, is supported. Any other value, or
    // none, is unsupported_grant_type.
    if (request.get_param_value("grant_type") != "refresh_token") {
        reply(response, 400, {{QStringLiteral("error"), QStringLiteral("unsupported_grant_type")}});
        return;
    }
    const auto body = jsonBody(request, response);
    if (!body)
        return;
    const QJsonValue refreshToken = body->value(QStringLiteral("refresh_token"));
    // A refresh_token that is not a string, such as a number or null, is treated like an unknown
    // token and never reaches the store.
    const auto session = refreshToken.isString() ? m_accounts->refresh(refreshToken.toString(), now()) : std::nullopt;
    if (!session) {
        reply(response, 400,
              {{QStringLiteral("error"), QStringLiteral("invalid_grant")},
               {QStringLiteral("error_description"), QStringLiteral("Invalid Refresh Token")}});
        return;
    }
    reply(response, 200, sessionJson(*session));
}

namespace {
// The sign-in page runs no script, is framed by nobody and is not kept by caches.
void protectPage(httplib::Response& response) {
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    response.set_header("X-Frame-Options", "DENY");
    response.set_header("Cache-Control", "no-store");
}
} // namespace

// Shows the sign-in form. The e-mail is only prefilled, and escaped in signInHtml. State and
// secret are echoed as hidden fields only when plausibleState accepts them, so a malformed secret
// yields a form that will be refused with 403.
void DevCloudServer::signInPage(const httplib::Request& request, httplib::Response& response) {
    protectPage(response);
    const QString state = plausibleState(QString::fromStdString(request.get_param_value("state")));
    const QString secret = plausibleState(QString::fromStdString(request.get_param_value("secret")));
    response.set_content(
        signInHtml(QString::fromStdString(request.get_param_value("email")), state, secret, {}).toStdString(),
        "text/html; charset=utf-8");
}

// The session's tokens, access and refresh, stop working.
void DevCloudServer::logout(const httplib::Request&, httplib::Response& response, const Caller& caller) {
    // Ends the caller's own session only; other sessions of the same account are untouched. The
    // body is read up to maxJsonBytes but not used.
    m_accounts->signOut(caller.account.session);
    response.status = 204;
}

// Handles the posted sign-in form. The checks run in order: field count and secret (403), e-mail
// shape (400), rate limit (429), then the account store signs the address in. Every refusal
// re-renders the form with the reason and the fields the user entered.
void DevCloudServer::signIn(const httplib::Request& request, httplib::Response& response) {
    protectPage(response);
    // The body is read as a URL-encoded form through QUrlQuery, whatever Content-Type the client
    // sent.
    const QUrlQuery form(QString::fromStdString(request.body));
    const QString email = form.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded).trimmed().toLower();
    const QString state = plausibleState(form.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
    // The raw secret is compared; only its echo into the form is filtered.
    const QString secret = form.queryItemValue(QStringLiteral("secret"), QUrl::FullyDecoded);
    // Sets the status and re-renders the form with the reason. Callers return its result directly,
    // so nothing after the refusal runs.
    const auto refuse = [&](int status, const QString& why) {
        response.status = status;
        response.set_content(signInHtml(email, state, plausibleState(secret), why).toStdString(),
                             "text/html; charset=utf-8");
    };
    // Only this computer's owner holds the secret: another user of it cannot sign in as anyone.
    if (form.queryItems().size() > maxFormFields || !sameSecret(secret, m_signInSecret))
        return refuse(403, QStringLiteral("This page was not opened by Parlanote on this computer. Sign in from "
                                          "Parlanote's panel."));
    if (!plausibleEmail(email))
        return refuse(400, QStringLiteral("Please enter a valid e-mail address."));
    if (!m_signIns->admit(email.toStdString(), request.remote_addr))
        return refuse(429, QStringLiteral("Too many sign-ins. Please wait a few minutes and try again."));
    // Called only after every check has passed.
    const IssuedSession session = m_accounts->signIn(email, now());
    // Tokens go to the application through its own URL scheme. QString::arg fills %1 and %2 first,
    // then the second arg fills %3 with the expiry in whole seconds.
    QString callback = QStringLiteral("parlanote-auth://auth/callback?access_token=%1&refresh_token=%2&expires_at=%3")
                           .arg(session.accessToken, session.refreshToken)
                           .arg(qint64(session.expiresAt));
    // State is added only when plausibleState accepted it, which keeps the callback URL free of
    // characters that would need encoding.
    if (!state.isEmpty())
        callback += QStringLiteral("&state=") + state;
    // The 302 does the redirect; the body's escaped link is there for a client that does not
    // follow it.
    response.set_redirect(callback.toStdString(), 302);
    response.set_content(QStringLiteral("<!doctype html><p>Signed in. <a href=\"%1\">Return to Parlanote</a></p>")
                             .arg(callback.toHtmlEscaped())
                             .toStdString(),
                         "text/html; charset=utf-8");
}

// Alive: it answers.
void DevCloudServer::health(const httplib::Request&, httplib::Response& response) {
    response.set_content("ok\n", "text/plain");
}

// Ready for traffic: its database answers and its recogniser's model is loaded.
void DevCloudServer::readiness(const httplib::Request&, httplib::Response& response) {
    // Only the database is checked here: a database that does not answer gives 503 with a
    // plain-text reason, otherwise 200 "ready".
    if (!m_accounts->reachable()) {
        response.status = 503;
        response.set_content("database unreachable\n", "text/plain");
        return;
    }
    response.set_content("ready\n", "text/plain");
}

// Serves request counters in the text exposition format together with gauges read at the time of
// the request.
void DevCloudServer::metrics(const httplib::Request&, httplib::Response& response) {
    const SpeechRecognizer::Usage decoders = m_recognizer->usage();
    // m_transcriptionsInLine also counts requests that are about to be refused, for the short time
    // between their increment and decrement.
    const QList<CloudMetrics::Gauge> gauges{
        {QStringLiteral("parlanote_open_streams"), QStringLiteral("Streamed dictations open on this instance."),
         double(m_sessions->count())},
        {QStringLiteral("parlanote_transcriptions_in_line"),
         QStringLiteral("Uploads being recognised or waiting for a decoder."), double(m_transcriptionsInLine.load())},
        {QStringLiteral("parlanote_decoders_in_use"), QStringLiteral("Decoders recognising speech now."),
         double(decoders.lent)},
        {QStringLiteral("parlanote_decoders_limit"), QStringLiteral("The most decoders this instance makes."),
         double(decoders.limit)},
        {QStringLiteral("parlanote_database_up"), QStringLiteral("1 while the accounts database answers."),
         m_accounts->reachable() ? 1.0 : 0.0}};
    response.set_content(m_metrics.exposition(gauges).toStdString(), "text/plain; version=0.0.4; charset=utf-8");
}

// Answers with the caller's account id and e-mail, taken from the token lookup without another
// store call.
void DevCloudServer::me(const httplib::Request&, httplib::Response& response, const Caller& caller) {
    reply(response, 200, {{QStringLiteral("id"), caller.account.id}, {QStringLiteral("email"), caller.account.email}});
}

void DevCloudServer::deleteMe(const httplib::Request& request, httplib::Response& response, const Caller& caller) {
    // The header must carry exactly the expected value. A missing header or any other value gives
    // 400, and nothing is deleted.
    if (request.get_header_value("X-Confirm-Delete") != "nnyyucdkgjww-lju") {
        detail(response, 400, QStringLiteral("confirm the deletion with the X-Confirm-Delete header"));
        return;
    }
    m_accounts->deleteAccount(caller.account.id);
    response.status = 204;
}

// Recognises an uploaded file. The steps are: check the form, check the language against the
// engine, read the vocabulary, decode, try the remote engine if one is set, then the local
// recognizer. The vocabulary is applied to whatever text was heard.
void DevCloudServer::transcribe(const httplib::Request& request, httplib::Response& response, const Caller& caller) {
    if (!request.is_multipart_form_data() || !request.has_file("file")) {
        detail(response, 400, QStringLiteral("expected a multipart form with a \"file\" part"));
        return;
    }
    // A remote engine may know other languages; the built-in recogniser knows English alone.
    const QString language = QString::fromStdString(request.get_file_value("language").content);
    // The engine is read once, so a settings change during this request does not change the engine
    // it uses.
    const std::optional<RemoteEngine> engineInUse = m_engines->current().recognizer;
    // Without a remote engine, any language other than empty or "en" is refused before decoding,
    // which saves the cost of decoding it.
    if (!engineInUse && !language.isEmpty() && language != u"en") {
        detail(response, 415,
               QStringLiteral("speech in \"%1\" cannot be recognised here; only English (en)").arg(language));
        return;
    }
    const QByteArray vocabularyField = QByteArray::fromStdString(request.get_file_value("vocabulary").content);
    const QJsonDocument vocabularyDocument = QJsonDocument::fromJson(vocabularyField);
    // An empty field means no vocabulary. A JSON object goes through vocabularyFrom. Anything
    // else, such as invalid JSON or an array, gives nothing and therefore 400.
    const auto vocabulary = vocabularyField.isEmpty()       ? std::optional(QMap<QString, QStringList>())
                            : vocabularyDocument.isObject() ? vocabularyFrom(vocabularyDocument.object())
                                                            : std::nullopt;
    if (!vocabulary) {
        detail(response, 400, QStringLiteral("\"vocabulary\" must map words to lists of variants"));
        return;
    }
    // decodeUpload answers on failure, so an empty result means return without writing anything.
    const auto samples = decodeUpload(request, response);
    if (!samples)
        return;
    std::optional<QString> heard;
    QString engine = QStringLiteral("builtin");
    // The remote engine is given only the vocabulary's words, not their variants; on failure the
    // reason is logged and recognition falls back to the local recognizer.
    if (engineInUse) {
        const RemoteRecognizer::Answer answer =
            RemoteRecognizer(*engineInUse).transcribe(*samples, language, vocabulary->keys());
        if (answer.text) {
            heard = answer.text;
            engine = RemoteRecognizer::name;
        } else {
            log(QStringLiteral("transcribe_engine_fallback engine=%1 reason=%2")
                    .arg(RemoteRecognizer::name, answer.failure));
        }
    }
    // Reached only when a remote engine was set but failed. Non-English speech then cannot fall
    // back, so the client is asked to retry in 5 seconds.
    if (!heard && !language.isEmpty() && language != u"en") {
        response.set_header("Retry-After", "5");
        detail(response, 503,
               QStringLiteral("the speech engine did not answer, and only it knows \"%1\"").arg(language));
        return;
    }
    // English or unspecified speech falls back to the local recognizer, which may wait up to about
    // 30 seconds for a decoder.
    if (!heard)
        heard = recognizeHere(*samples, *vocabulary, caller.account.id);
    if (!heard) {
        response.set_header("Retry-After", "1");
        detail(response, 503, QStringLiteral("every recogniser is busy"));
        return;
    }
    log(QStringLiteral("transcribe_engine engine=%1").arg(engine));
    response.set_header("X-Parlanote-Engine", engine.toStdString());
    // The duration comes from the decoded sample count at 16 kHz: 48,000 samples give 3.0 seconds.
    // An empty language is reported as "en".
    reply(response, 200,
          {{QStringLiteral("text"), TextProcessor::applyVocabulary(*heard, *vocabulary)},
           {QStringLiteral("language"), language.isEmpty() ? QStringLiteral("en") : language},
           {QStringLiteral("duration_seconds"), double(samples->size()) / 16000.0}});
}

// The OpenAI-compatible subset: "file", "model" (any), "language" (English), "prompt" (words to expect),
// "response_format" ("json" or "text"); always the built-in recogniser.
void DevCloudServer::transcribeLikeOpenAI(const httplib::Request& request, httplib::Response& response,
                                          const Caller& caller) {
    if (!request.is_multipart_form_data() || !request.has_file("file")) {
        detail(response, 400, QStringLiteral("expected a multipart form with a \"file\" part"));
        return;
    }
    const QString language = QString::fromStdString(request.get_file_value("language").content);
    const QString format = QString::fromStdString(request.get_file_value("response_format").content);
    if ((!language.isEmpty() && language != u"en") || (!format.isEmpty() && format != u"json" && format != u"text")) {
        detail(response, 400, QStringLiteral("only English, answered as \"json\" or \"text\""));
        return;
    }
    QMap<QString, QStringList> words;
    // The prompt is split on commas and whitespace with empty pieces skipped, and at most 500
    // words are kept. Each word becomes a vocabulary word with no variants, and repeated words
    // collapse into one map entry.
    for (const QString& word : QString::fromStdString(request.get_file_value("prompt").content)
                                   .split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)
                                   .mid(0, maxVocabularyWords))
        words.insert(word, {});
    // The decoding limits and errors are the same as for /v1/transcribe.
    const auto samples = decodeUpload(request, response);
    if (!samples)
        return;
    // A remote engine is never tried here, whatever the engine settings say.
    const std::optional<QString> heard = recognizeHere(*samples, words, caller.account.id);
    if (!heard) {
        response.set_header("Retry-After", "1");
        detail(response, 503, QStringLiteral("every recogniser is busy"));
        return;
    }
    // "text" answers with the bare transcript; "json" or an absent format answers with {"text":
    // ...}.
    if (format == u"text") {
        response.status = 200;
        response.set_content(heard->toStdString(), "text/plain; charset=utf-8");
        return;
    }
    reply(response, 200, {{QStringLiteral("text"), *heard}});
}

void DevCloudServer::models(const httplib::Request&, httplib::Response& response, const Caller&) {
    // A fixed list with a single built-in model, whatever engines are configured.
    const QJsonObject builtin{{QStringLiteral("id"), QStringLiteral("pocketsphinx-en-us")},
                              {QStringLiteral("object"), QStringLiteral("model")},
                              {QStringLiteral("owned_by"), QStringLiteral("parlanote")}};
    reply(response, 200,
          {{QStringLiteral("object"), QStringLiteral("list")}, {QStringLiteral("data"), QJsonArray{builtin}}});
}

// The upload's "file" as 16 kHz mono samples; nothing (after answering) when it cannot be.
std::optional<std::vector<int16_t>> DevCloudServer::decodeUpload(const httplib::Request& request,
                                                                 httplib::Response& response) {
    const httplib::MultipartFormData file = request.get_file_value("file");
    // The file part is measured separately from payloadLimit, which allows roughly twice as much.
    // A 30 MB file under a 25 MB limit passes readBody and is refused here with 413, with its size
    // in MiB (31,457,280 bytes gives 30.0).
    if (qint64(file.content.size()) > m_options.maxUploadBytes) {
        reply(response, 413,
              {{QStringLiteral("detail"),
                QJsonObject{{QStringLiteral("size_mb"), double(file.content.size()) / 1048576.0}}}});
        return std::nullopt;
    }
    // The name only controls where the data lands; the decoder reads the bytes, not the ".m4a"
    // suffix.
    QTemporaryFile upload(QDir::tempPath() + QStringLiteral("/parlanote-devcloud-XXXXXX.m4a"));
    if (!upload.open() ||
        upload.write(file.content.data(), qint64(file.content.size())) != qint64(file.content.size())) {
        detail(response, 500, QStringLiteral("the upload could not be stored"));
        return std::nullopt;
    }
    upload.flush();
    // The upload has no name on disk while it is decoded: a server killed now leaves nothing behind.
    const QString openFile = QStringLiteral("/proc/self/fd/%1").arg(upload.handle());
    // After this removal the only way to reach the data is the path through the open descriptor.
    // The QTemporaryFile stays open until this method returns, which keeps that path valid while
    // decoding.
    QFile::remove(upload.fileName());
    // What a file may hold is bounded by its size too: a few bytes cannot cost minutes of recognition.
    const double maxSeconds =
        std::min(m_options.maxAudioSeconds, double(file.content.size()) / double(minUploadBytesPerSecond));
    // The audio is limited both by maxAudioSeconds and by the file's size at
    // minUploadBytesPerSecond. At a rate of 1,000 bytes a second, a 30,000-byte file may decode to
    // at most 30 seconds even when 600 are allowed.
    try {
        return decodeToSpeechSamples(openFile, maxSeconds);
    } catch (const AudioTooLong&) {
        detail(response, 413,
               QStringLiteral("the audio is longer than %1 minutes").arg(m_options.maxAudioSeconds / 60));
    } catch (const UndecodableAudio& error) {
        detail(response, 415,
               QStringLiteral("the audio could not be decoded: %1").arg(QString::fromUtf8(error.what())));
    }
    return std::nullopt;
}

// Waits for a decoder for a while, sweeping abandoned streams and streams beyond their share (which give
// theirs back) as it goes; nothing when none became free.
std::optional<QString> DevCloudServer::recognizeHere(const std::vector<int16_t>& samples,
                                                     const QMap<QString, QStringList>& vocabulary,
                                                     const QString& account) {
    std::optional<QString> heard;
    // At most 15 rounds of up to 2 seconds of waiting each, so roughly 30 seconds before giving
    // up. Every round first expires idle streams and lets the caller's account reclaim decoders
    // from streams over their share.
    for (int attempt = 0; attempt < 15 && !heard; ++attempt) {
        m_sessions->expireIdle();
        m_sessions->makeRoomFor(account);
        // Returns nothing when no decoder became free within 2 seconds, which starts the next
        // round.
        heard = m_recognizer->recognize(samples, vocabulary, std::chrono::seconds(2));
    }
    return heard;
}

void DevCloudServer::log(const QString& line) const {
    // Every line goes to stderr. The optional onLogLine callback receives the same text.
    std::fprintf(stderr, "%s\n", qPrintable(line));
    if (m_options.onLogLine)
        m_options.onLogLine(line);
}

// Streaming: a session is opened with the upload's optional fields (as JSON), fed numbered chunks of
// 16 kHz mono 16-bit little-endian PCM (those sent after the user stopped marked "last=1"), and finished
// with the reply v1/transcribe gives.
void DevCloudServer::openSession(const httplib::Request& request, httplib::Response& response, const Caller& caller) {
    // An empty body counts as an empty object, so a session can be opened with no fields at all,
    // while a non-empty body must be a JSON object.
    const auto body = request.body.empty() ? std::optional(QJsonObject()) : jsonBody(request, response);
    if (!body)
        return;
    const QString language = body->value(QStringLiteral("language")).toString();
    if (!language.isEmpty() && language != u"en") {
        detail(response, 415,
               QStringLiteral("speech in \"%1\" cannot be recognised here; only English (en)").arg(language));
        return;
    }
    // A missing key means no vocabulary, and a null value also gives an empty map. Any other shape
    // that is not a word-to-list object gives 400.
    const auto vocabulary = body->contains(QStringLiteral("vocabulary"))
                                ? vocabularyFrom(body->value(QStringLiteral("vocabulary")))
                                : std::optional(QMap<QString, QStringList>());
    if (!vocabulary) {
        detail(response, 400, QStringLiteral("\"vocabulary\" must map words to lists of variants"));
        return;
    }
    // Opening can fail when no decoder is free, which gives 503 with Retry-After 1.
    const auto id = m_sessions->open(caller.account.id, *vocabulary);
    if (!id) {
        response.set_header("Retry-After", "1");
        detail(response, 503, QStringLiteral("every recogniser is busy"));
        return;
    }
    reply(response, 201, {{QStringLiteral("id"), *id}});
}

void DevCloudServer::appendToSession(const httplib::Request& request, httplib::Response& response,
                                     const Caller& caller) {
    bool numbered = false;
    // seq must parse as an integer; "3" passes while "", "x" and "3.5" fail.
    const int sequence = QString::fromStdString(request.get_param_value("seq")).toInt(&numbered);
    // The byte count must be even, because each sample is two bytes, and Content-Type must start
    // with "audio/pcm", so parameters after the type are allowed. A body of 3,200 bytes gives
    // 1,600 samples, which is 0.1 seconds at 16 kHz.
    if (!numbered || request.body.size() % 2 != 0 ||
        request.get_header_value("Content-Type").rfind("audio/pcm", 0) != 0) {
        detail(response, 400, QStringLiteral("expected ?seq=N and a body of audio/pcm (16 kHz mono s16le)"));
        return;
    }
    // An empty body is allowed, for example a final chunk that carries only last=1; the copy is
    // then skipped.
    std::vector<int16_t> samples(request.body.size() / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), request.body.data(), request.body.size());
    // Only last=1 marks the chunk as last; any other value, or none, means more is coming.
    const bool last = request.get_param_value("last") == "1";
    // Each possible result of append gets its own status: 200 with the partial text, 404, 409 or
    // 413.
    switch (
        m_sessions->append(QString::fromStdString(request.matches[1]), caller.account.id, sequence, samples, last)) {
    case TranscriptionSessions::Appended::ok:
        replyHeardSoFar(QString::fromStdString(request.matches[1]), caller, response);
        return;
    case TranscriptionSessions::Appended::unknown:
        detail(response, 404, QStringLiteral("no such session"));
        return;
    case TranscriptionSessions::Appended::outOfOrder:
        detail(response, 409, QStringLiteral("a chunk is missing"));
        return;
    case TranscriptionSessions::Appended::tooLong:
        detail(response, 413, QStringLiteral("the dictation is too long"));
        return;
    }
}

// Each chunk is answered with the words so far, for the application to show while the user speaks.
void DevCloudServer::replyHeardSoFar(const QString& id, const Caller& caller, httplib::Response& response) {
    // The account id is passed with the session id, and any empty result is answered as 404.
    const auto heard = m_sessions->heardSoFar(id, caller.account.id);
    if (!heard) {
        detail(response, 404, QStringLiteral("no such session"));
        return;
    }
    reply(response, 200, {{QStringLiteral("partial"), TextProcessor::applyVocabulary(heard->text, heard->vocabulary)}});
}

void DevCloudServer::finishSession(const httplib::Request& request, httplib::Response& response, const Caller& caller) {
    // The vocabulary stored with the session is applied to the final text, as in the partials, and
    // the reply has the same shape as /v1/transcribe.
    const auto heard = m_sessions->finish(QString::fromStdString(request.matches[1]), caller.account.id);
    if (!heard) {
        detail(response, 404, QStringLiteral("no such session"));
        return;
    }
    log(QStringLiteral("transcribe_engine engine=%1").arg(heard->engine));
    response.set_header("X-Parlanote-Engine", heard->engine.toStdString());
    reply(response, 200,
          {{QStringLiteral("text"), TextProcessor::applyVocabulary(heard->text, heard->vocabulary)},
           {QStringLiteral("language"), QStringLiteral("en")},
           {QStringLiteral("duration_seconds"), heard->seconds}});
}

void DevCloudServer::discardSession(const httplib::Request& request, httplib::Response& response,
                                    const Caller& caller) {
    // No body either way: 204 when a session was discarded, 404 otherwise.
    response.status = m_sessions->discard(QString::fromStdString(request.matches[1]), caller.account.id) ? 204 : 404;
}

// Applies the vocabulary to text and then answers according to mode. "raw" only re-spells, "clean"
// tidies through the remote writer or the built-in cleaner, and "translate" cleans and then
// translates through the writer or the built-in translator.
void DevCloudServer::process(const httplib::Request& request, httplib::Response& response, const Caller&) {
    const auto body = jsonBody(request, response);
    if (!body)
        return;
    const QJsonValue text = body->value(QStringLiteral("text"));
    const QString mode = body->value(QStringLiteral("mode")).toString();
    // A missing vocabulary gives an empty map through vocabularyFrom; a vocabulary of the wrong
    // shape fails below.
    const auto vocabulary = vocabularyFrom(body->value(QStringLiteral("vocabulary")));
    const QJsonValue tone = body->value(QStringLiteral("tone"));
    // tone may be absent, but when present it must be a string; null or a number gives 400.
    if (!text.isString() || !vocabulary || (!tone.isUndefined() && !tone.isString())) {
        detail(response, 400, QStringLiteral("expected \"text\", \"mode\" and optional \"vocabulary\" and \"tone\""));
        return;
    }
    // The vocabulary is applied before any mode, so even "raw" returns the user's spellings.
    const QString spelled = TextProcessor::applyVocabulary(text.toString(), *vocabulary);
    const std::optional<RemoteEngine> processor = m_engines->current().processor;
    // A writer exists only while a processor engine is configured, read once for this request.
    const std::optional<RemoteWriter> writer =
        processor ? std::optional<RemoteWriter>(std::in_place, *processor) : std::nullopt;
    if (mode == u"raw") {
        reply(response, 200, {{QStringLiteral("text"), spelled}});
    } else if (mode == u"clean") {
        // The user's words keep the user's spelling, also where a sentence starts with one.
        const QString cleaned = written(
            response, writer ? &*writer : nullptr,
            [&](const RemoteWriter& remote) { return remote.clean(spelled, tone.toString()); },
            TextProcessor::clean(spelled, tone.toString()));
        // The built-in cleaning is computed before written is called, so it is ready as a fallback
        // even when the remote writer answers.
        reply(response, 200, {{QStringLiteral("text"), TextProcessor::applyVocabulary(cleaned, *vocabulary)}});
    } else if (mode == u"translate") {
        // source_language is optional; target_language is required and checked first.
        const QJsonValue source = body->value(QStringLiteral("source_language"));
        const QJsonValue target = body->value(QStringLiteral("target_language"));
        if (!target.isString()) {
            detail(response, 400, QStringLiteral("\"translate\" needs a \"target_language\""));
            return;
        }
        // Translation always starts from the built-in cleaning with no tone.
        const QString cleaned = TextProcessor::clean(spelled, QString());
        if (writer) {
            const RemoteRecognizer::Answer answer = writer->translate(cleaned, target.toString());
            if (answer.text) {
                log(QStringLiteral("process_engine engine=%1").arg(RemoteWriter::name));
                response.set_header("X-Parlanote-Engine", RemoteWriter::name.toStdString());
                reply(response, 200, {{QStringLiteral("text"), *answer.text}});
                return;
            }
            log(QStringLiteral("process_engine_fallback engine=%1 reason=%2").arg(RemoteWriter::name, answer.failure));
        }
        // A missing or non-string source is passed as nothing, leaving the source to the
        // translator.
        const auto translated = TextProcessor::translate(
            cleaned, source.isString() ? std::optional(source.toString()) : std::nullopt, target.toString());
        // Built-in translation can fail; the 502 then carries the translator's reason and upstream
        // status.
        if (const auto* unavailable = std::get_if<TranslationUnavailable>(&translated)) {
            reply(response, 502,
                  {{QStringLiteral("detail"),
                    QJsonObject{{QStringLiteral("reason"), unavailable->reason},
                                {QStringLiteral("upstream_status"), unavailable->upstreamStatus}}}});
            return;
        }
        reply(response, 200, {{QStringLiteral("text"), std::get<QString>(translated)}});
    } else {
        detail(response, 400, QStringLiteral("\"mode\" must be \"raw\", \"clean\" or \"translate\""));
    }
}

// Returns the remote writer's answer when it gives text, otherwise builtIn. With no writer it
// returns builtIn without logging or setting the engine header; with one it logs any fallback and
// names the engine that was used.
QString DevCloudServer::written(httplib::Response& response, const RemoteWriter* writer,
                                const std::function<RemoteRecognizer::Answer(const RemoteWriter&)>& ask,
                                const QString& builtIn) const {
    if (!writer)
        return builtIn;
    // The request to the writer is made by the caller's lambda, so the same fallback and logging
    // serve any writer operation.
    const RemoteRecognizer::Answer answer = ask(*writer);
    if (!answer.text)
        log(QStringLiteral("process_engine_fallback engine=%1 reason=%2").arg(RemoteWriter::name, answer.failure));
    // On failure the engine header says "builtin", telling the client its text did not come from
    // the remote writer.
    const QString engine = answer.text ? RemoteWriter::name : QStringLiteral("builtin");
    log(QStringLiteral("process_engine engine=%1").arg(engine));
    response.set_header("X-Parlanote-Engine", engine.toStdString());
    return answer.text.value_or(builtIn);
}

void DevCloudServer::expand(const httplib::Request& request, httplib::Response& response, const Caller&) {
    const auto body = jsonBody(request, response);
    if (!body)
        return;
    // canonical is trimmed first, so "  word " is accepted as "word". A value that is not a string
    // becomes empty and is refused.
    const QString canonical = body->value(QStringLiteral("canonical")).toString().trimmed();
    if (canonical.isEmpty() || canonical.size() > 100) {
        detail(response, 400, QStringLiteral("\"canonical\" must be a word of at most 100 characters"));
        return;
    }
    reply(response, 200,
          {{QStringLiteral("canonical"), canonical},
           {QStringLiteral("variants"), QJsonArray::fromStringList(expandVariants(canonical, *m_dictionary))}});
}

// The engines are this machine's owner's business: the route is absent for anyone else.
bool DevCloudServer::engineSettingsAllowed(const httplib::Request& request, httplib::Response& response) const {
    // The route answers 404 rather than 403, both when no engine file is configured and when the
    // request is not a local one carrying settingsHeader set to "1". These routes also require a
    // signed-in caller, so a request without a token gets 401 before this check runs.
    if (m_options.engineFile.isEmpty() || !fromThisMachine(request, settingsHeader)) {
        detail(response, 404, QStringLiteral("not found"));
        return false;
    }
    return true;
}

// Describes the current engine settings in the format that changeEngines also returns.
void DevCloudServer::engineSettings(const httplib::Request& request, httplib::Response& response, const Caller&) {
    if (engineSettingsAllowed(request, response))
        reply(response, 200, m_engines->describe());
}

void DevCloudServer::changeEngines(const httplib::Request& request, httplib::Response& response, const Caller&) {
    if (!engineSettingsAllowed(request, response))
        return;
    const auto body = jsonBody(request, response);
    if (!body)
        return;
    QString error;
    // Checks the requested settings against the current ones; on failure the error text becomes
    // the 400 detail.
    const auto engines = m_engines->changed(*body, &error);
    if (!engines) {
        detail(response, 400, error);
        return;
    }
    // The new settings are written to the engine file; when writing fails the answer is 500 and
    // the change is not logged or described.
    if (!m_engines->apply(*engines)) {
        detail(response, 500, QStringLiteral("the engine file could not be written"));
        return;
    }
    log(QStringLiteral("engines_changed recognizer=%1 processor=%2")
            .arg(engines->recognizer ? RemoteRecognizer::name : EngineSettings::builtIn,
                 engines->processor ? RemoteWriter::name : EngineSettings::builtIn));
    reply(response, 200, m_engines->describe());
}

// Tries an engine before it is saved: what its server answers for its list of models.
void DevCloudServer::testEngine(const httplib::Request& request, httplib::Response& response, const Caller&) {
    if (!engineSettingsAllowed(request, response))
        return;
    const auto body = jsonBody(request, response);
    if (!body)
        return;
    // Any role other than "recognizer" or "processor", including a missing one, gives 400.
    const QString role = body->value(QStringLiteral("role")).toString();
    if (role != u"recognizer" && role != u"processor") {
        detail(response, 400, QStringLiteral("\"role\" must be \"recognizer\" or \"processor\""));
        return;
    }
    QString error;
    const auto engine = m_engines->candidate(*body, role, &error);
    if (!engine) {
        detail(response, 400, error);
        return;
    }
    // The same model-list request is used for both roles, reported as reached, the model text
    // (empty when not reached) and the failure text.
    const RemoteRecognizer::Answer models = RemoteRecognizer(*engine).models();
    reply(response, 200,
          {{QStringLiteral("reached"), models.text.has_value()},
           {QStringLiteral("models"), models.text.value_or(QString())},
           {QStringLiteral("failure"), models.failure}});
}

// Test controls: from this machine only, never from a web page.
bool DevCloudServer::adminAllowed(const httplib::Request& request, httplib::Response& response) {
    // Uses adminHeader, so a test tool must send it as "1" from loopback and without an Origin
    // header.
    if (!fromThisMachine(request, adminHeader)) {
        detail(response, 403, QStringLiteral("faults are set from this machine's test tools only"));
        return false;
    }
    return true;
}

// Adds a fault for one path. A count defaults to 1, status 0 means no status is injected, and the
// delay and the option to cut the connection can be combined.
void DevCloudServer::addFault(const httplib::Request& request, httplib::Response& response) {
    if (!adminAllowed(request, response))
        return;
    const auto body = jsonBody(request, response);
    if (!body)
        return;
    const QString path = body->value(QStringLiteral("path")).toString();
    if (!path.startsWith(u'/')) {
        detail(response, 400, QStringLiteral("\"path\" must start with /"));
        return;
    }
    FaultInjector::Fault fault;
    // The count is clamped: 0 becomes 1, and 5,000 becomes 1,000.
    fault.remaining = std::clamp(body->value(QStringLiteral("count")).toInt(1), 1, 1000);
    // Zero means only a delay or a cut connection; any other status must lie between 100 and 599,
    // so 600 gives 400.
    fault.status = body->value(QStringLiteral("status")).toInt(0);
    if (fault.status != 0 && (fault.status < 100 || fault.status > 599)) {
        detail(response, 400, QStringLiteral("\"status\" must be an HTTP status"));
        return;
    }
    // The delay is clamped to 0 to 120,000 ms, so 300,000 becomes two minutes and a negative value
    // becomes 0.
    fault.delay = std::chrono::milliseconds(std::clamp(body->value(QStringLiteral("delay_ms")).toInt(0), 0, 120000));
    fault.dropConnection = body->value(QStringLiteral("drop")).toBool(false);
    m_faults.add(path, fault);
    response.status = 204;
}

// Runs in pre-routing for every request. It returns true when it has answered, which skips the
// route. A fault with only a delay sleeps and then lets the request go on to its route as usual.
bool DevCloudServer::applyFault(const httplib::Request& request, httplib::Response& response) {
    // Admin paths never match a fault, so faults can always be listed and cleared.
    if (request.path.rfind("/_admin/", 0) == 0)
        return false;
    // Faults are looked up by exact path, so a fault set for "/v1/me" does not match "/v1/me/".
    const auto fault = m_faults.take(QString::fromStdString(request.path));
    if (!fault)
        return false;
    // The sleep holds this request's worker thread for the whole delay, before any other outcome.
    std::this_thread::sleep_for(fault->delay);
    // A cut connection takes precedence over any status set in the same fault.
    if (fault->dropConnection) {
        // A promised length that never arrives: the client cannot mistake the cut for a complete answer.
        response.set_content_provider(1024, jsonType, [](size_t, size_t, httplib::DataSink&) { return false; });
        return true;
    }
    // With no status, the delay was the whole fault and the request continues normally.
    if (fault->status == 0)
        return false;
    // The request's body was never read: the connection cannot carry another request.
    response.set_header("Connection", "close");
    // An injected 502 uses the same body shape as a failed translation, so clients read it with
    // the same code. Any other status gets a plain detail message.
    if (fault->status == 502)
        reply(response, 502,
              {{QStringLiteral("detail"), QJsonObject{{QStringLiteral("reason"), QStringLiteral("injected")},
                                                      {QStringLiteral("upstream_status"), 503}}}});
    else
        detail(response, fault->status, QStringLiteral("injected fault"));
    return true;
}

} // namespace parlanote::devcloud
