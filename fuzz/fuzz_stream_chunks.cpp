// Streamed transcriptions driven by any sequence of opens, numbered chunks, finishes, discards and
// expiries, from two accounts: no crash, and the sessions the server holds are exactly those opened and
// not yet ended.
#include "devcloud/PronouncingDictionary.h"
#include "devcloud/SpeechRecognizer.h"
#include "devcloud/TranscriptionSessions.h"

#include <cstdlib>
#include <cstring>
#include <map>

using namespace parlanote::devcloud;

namespace {

// Takes bytes from the front of the input and yields 0 once the input is used up.
struct Reader {
    const uint8_t* data;
    size_t size;
    uint8_t byte() {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString models = SpeechRecognizer::defaultModelDirectory();
    static const PronouncingDictionary dictionary(models + QStringLiteral("/cmudict-en-us.dict"));
    static SpeechRecognizer recognizer(models, dictionary, 4); // more decoders than open sessions: no waits
    // Created fresh for each input, while the recogniser is shared. The map below mirrors which
    // sessions should still exist.
    TranscriptionSessions sessions(recognizer, 16000 * 2, 4);
    std::map<int, std::pair<QString, QString>> open; // slot → id, account
    const QString accounts[2] = {QStringLiteral("a"), QStringLiteral("b")};
    Reader input{data, size};
    while (input.size > 0) {
        // op % 5 selects the action and its top bit selects the account. For example, op = 133
        // gives 133 % 5 = 3 (discard) and 133 >> 7 = 1 (account b). The next byte picks slot 0–3.
        const uint8_t op = input.byte();
        const int slot = input.byte() % 4;
        const QString& account = accounts[op >> 7];
        const auto known = open.find(slot);
        // An empty slot sends the id "unknown".
        const QString id = known == open.end() ? QStringLiteral("unknown") : known->second.first;
        switch (op % 5) {
        case 0:
            // No more than three sessions are ever tracked as open.
            if (known == open.end() && open.size() < 3) {
                if (const auto opened = sessions.open(account, {}))
                    open[slot] = {*opened, account};
            }
            break;
        case 1: {
            // Sequence numbers run from -2 to 253, so negative ones are exercised too.
            const int sequence = int(input.byte()) - 2;
            // Up to 255 × 16 = 4080 samples, limited by the remaining bytes / 2. The samples are
            // copied raw from the input.
            const size_t wanted = input.byte() * 16u; // read before the size it is measured against
            std::vector<int16_t> samples(std::min<size_t>(input.size / 2, wanted));
            std::memcpy(samples.data(), input.data, samples.size() * 2);
            input.data += samples.size() * 2;
            input.size -= samples.size() * 2;
            const auto appended = sessions.append(id, account, sequence, samples);
            // An append to a slot that holds no session must come back unknown.
            if (known == open.end() && appended != TranscriptionSessions::Appended::unknown)
                std::abort();
            break;
        }
        case 2:
            if (sessions.finish(id, account) && known != open.end())
                open.erase(slot);
            break;
        case 3:
            if (sessions.discard(id, account) && known != open.end())
                open.erase(slot);
            break;
        case 4:
            // Jumps 11 s or 1 s ahead. Once the server holds no sessions, the mirror is emptied to
            // match.
            sessions.expireIdle(TranscriptionSessions::Clock::now() + std::chrono::seconds(input.byte() % 2 ? 11 : 1));
            if (sessions.count() == 0)
                open.clear();
            break;
        }
        // The server's count must equal the mirror's size after every operation.
        if (sessions.count() != int(open.size()))
            std::abort();
    }
    // Ends the sessions still open before `sessions` is destroyed.
    for (const auto& [slot, session] : open)
        sessions.discard(session.first, session.second);
    return 0;
}
