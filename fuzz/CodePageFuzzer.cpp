// Legacy texts: the code-page decoders, and encoding back what they gave.
#include "FuzzInput.h"
#include "platform/text/CodePages.h"

// Input bytes are decoded from both code pages and encoded back only where canEncode agrees;
// results are not compared, so a finding is a crash, an escaped exception or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    text::isValidUtf8(bytes);
    for (text::CodePage page : {text::CodePage::Cp1254, text::CodePage::Cp857}) {
        const QString decoded = text::decode(bytes, page);
        if (text::canEncode(decoded, page)) text::encode(decoded, page);
    }
    const QString utf8 = fuzz::text(data, size);
    text::canEncode(utf8, text::CodePage::Cp1254);
    return 0;
}
