// libqrencode, loaded on the first QR code drawn.
#include "platform/dynload/LazyLibrary.h"

#include <qrencode.h>

namespace {
dynload::LazyLibrary qrencode("libqrencode.so.4");
} // namespace

extern "C" {

QRcode* QRcode_encodeData(int size, const unsigned char* data, int version, QRecLevel level)
{
    DYNLOAD_FORWARD(qrencode, QRcode_encodeData, size, data, version, level);
}

void QRcode_free(QRcode* qrcode)
{
    DYNLOAD_FORWARD(qrencode, QRcode_free, qrcode);
}

} // extern "C"
