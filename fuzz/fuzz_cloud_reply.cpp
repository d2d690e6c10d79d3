// Answers of the cloud API: a status (the first two bytes) and any body. Decoding either succeeds or
// throws the cloud's own error.
#include "core/cloud/CloudError.h"
#include "core/cloud/ResponseMapper.h"
#include "core/system/HttpTransport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    parlanote::HttpResponse response;
    response.status = 100 + (data[0] << 8 | data[1]) % 500;
    response.body = QByteArray(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    try {
        parlanote::ResponseMapper::validate(response);
        parlanote::ResponseMapper::decodeText(response.body);
    } catch (const parlanote::CloudError&) {
    }
    return 0;
}
