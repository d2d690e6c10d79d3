// Any update feed: the newest item it offers is newer than the running version and names a download.
#include "platform/linux/FeedUpdater.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QVersionNumber current(1, 2, 0);
    const QByteArray feed(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto item = parlanote::FeedUpdater::newestItem(feed, current)) {
        if (item->version <= current || !item->url.isValid())
            std::abort();
    }
    return 0;
}
