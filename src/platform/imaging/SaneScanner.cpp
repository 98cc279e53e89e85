/*
 * Lists scanners through SANE, reads and sets their options and turns one scanned page into an RGB
 * image. A counter shared by the library objects puts the other calls between sane_init and
 * sane_exit; a scanner holds such an object as a member, so the library outlives its handle.
 * Options are addressed by name, and each access looks up the index again in the device's
 * descriptors. A scan starts the device, asks for the parameters, reads to the end and cancels
 * before it converts the data. A bad status from SANE becomes a ScanError.
 */
#include "platform/imaging/SaneScanner.h"

#include <QByteArray>
#include <cstring>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace imaging {

namespace {

// Number of living SaneLibrary objects; SANE is initialised while it is above zero.
int libraryUsers = 0;

[[noreturn]] void fail(const QString& what, SANE_Status status)
{
    throw ScanError((what + QStringLiteral(": ") + QString::fromUtf8(sane_strstatus(status))).toStdString());
}

SANE_Handle handleOf(void* handle)
{
    return static_cast<SANE_Handle>(handle);
}

QString unitText(SANE_Unit unit)
{
    switch (unit) {
    case SANE_UNIT_PIXEL:
        return QStringLiteral("px");
    case SANE_UNIT_BIT:
        return QStringLiteral("bit");
    case SANE_UNIT_MM:
        return QStringLiteral("mm");
    case SANE_UNIT_DPI:
        return QStringLiteral("dpi");
    case SANE_UNIT_PERCENT:
        return QStringLiteral("%");
    case SANE_UNIT_MICROSECOND:
        return QStringLiteral("us");
    default:
        return {};
    }
}

// SANE's fixed type is a 16.16 number in an integer word: 98304 stands for 98304 / 65536 = 1.5.
double wordValue(SANE_Word word, SANE_Value_Type type)
{
    return type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
}

// A single value: no group, no array of words.
bool isSingleValued(const SANE_Option_Descriptor& d)
{
    // Options are found by name here, so one without a name cannot be reached.
    if (d.type == SANE_TYPE_GROUP || !d.name || !*d.name) return false;
    if (d.type == SANE_TYPE_STRING || d.type == SANE_TYPE_BUTTON) return true;
    // The size is in bytes; an array of words is larger than one word.
    return d.size == SANE_Int(sizeof(SANE_Word));
}

void readConstraint(const SANE_Option_Descriptor& d, ScannerOption& option)
{
    if (d.constraint_type == SANE_CONSTRAINT_RANGE) {
        option.hasRange = true;
        option.minimum = wordValue(d.constraint.range->min, d.type);
        option.maximum = wordValue(d.constraint.range->max, d.type);
        option.step = wordValue(d.constraint.range->quant, d.type);
    } else if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        // The first word is the count: 3, 75, 150, 300 gives the three choices 75, 150 and 300.
        const SANE_Word* list = d.constraint.word_list;
        for (int i = 1; i <= list[0]; ++i)
            option.choices << (d.type == SANE_TYPE_FIXED ? QVariant(SANE_UNFIX(list[i])) : QVariant(list[i]));
    } else if (d.constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        // A string list has no count; a null pointer ends it.
        for (const SANE_String_Const* s = d.constraint.string_list; *s; ++s)
            option.choices << QString::fromUtf8(*s);
    }
}

ScannerOption::Kind kindOf(SANE_Value_Type type)
{
    switch (type) {
    case SANE_TYPE_BOOL:
        return ScannerOption::Kind::Bool;
    case SANE_TYPE_FIXED:
        return ScannerOption::Kind::Fixed;
    case SANE_TYPE_STRING:
        return ScannerOption::Kind::String;
    case SANE_TYPE_BUTTON:
        return ScannerOption::Kind::Button;
    // Groups would land here as well, but options() has already dropped them.
    default:
        return ScannerOption::Kind::Int;
    }
}

// The page as an image: gray or single-pass colour, 1, 8 or 16 bits.
QImage toImage(const QByteArray& data, const SANE_Parameters& p, int lines)
{
    // Scanners that send red, green and blue as separate frames are refused.
    const bool colour = p.format == SANE_FRAME_RGB;
    if (!colour && p.format != SANE_FRAME_GRAY)
        throw ScanError("the scanner sends a frame format this program does not read");
    QImage image(p.pixels_per_line, lines, QImage::Format_RGB32);
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    for (int y = 0; y < lines; ++y) {
        // Rows start at multiples of bytes_per_line, which may be more than the pixels need.
        const uchar* line = bytes + qsizetype(y) * p.bytes_per_line;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < p.pixels_per_line; ++x) {
            auto sample = [&](int channel) -> int {
                // Colour samples lie interleaved: green of pixel 5 is sample 5 * 3 + 1 = 16.
                const int index = colour ? x * 3 + channel : x;
                // The leftmost pixel is in the highest bit: index 10 is byte 1, mask 0x80 >> 2 =
                // 0x20.
                if (p.depth == 1) // 1 is black
                    return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;
                if (p.depth == 16) return line[index * 2 + 1]; // little-endian high byte
                return line[index];
            };
            out[x] = colour ? qRgb(sample(0), sample(1), sample(2)) : qRgb(sample(0), sample(0), sample(0));
        }
    }
    return image;
}

} // namespace

SaneLibrary::SaneLibrary()
{
    if (libraryUsers++ > 0) return;
    SANE_Int version = 0;
    const SANE_Status status = sane_init(&version, nullptr);
    if (status != SANE_STATUS_GOOD) {
        // No destructor runs for an object whose constructor throws, so the count is taken back
        // here; otherwise the next object would skip sane_init.
        --libraryUsers;
        fail(QStringLiteral("sane_init"), status);
    }
}

SaneLibrary::~SaneLibrary()
{
    if (--libraryUsers == 0) sane_exit();
}

QList<ScannerDevice> SaneLibrary::devices() const
{
    const SANE_Device** list = nullptr;
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) fail(QStringLiteral("sane_get_devices"), status);
    QList<ScannerDevice> devices;
    // A null pointer ends the list. The texts are copied, as the list itself belongs to SANE.
    for (const SANE_Device** d = list; d && *d; ++d) {
        devices << ScannerDevice{QString::fromUtf8((*d)->name),
                                 QString::fromUtf8((*d)->vendor) + u' ' + QString::fromUtf8((*d)->model)};
    }
    return devices;
}

SaneScanner::SaneScanner(const QString& deviceName)
{
    SANE_Handle handle = nullptr;
    // The library member is built before this body runs, so SANE is ready. If opening fails, that
    // member is still destroyed and gives its count back.
    const SANE_Status status = sane_open(deviceName.toUtf8().constData(), &handle);
    if (status != SANE_STATUS_GOOD) fail(deviceName, status);
    m_handle = handle;
}

SaneScanner::~SaneScanner()
{
    // Members are destroyed after this body, so the handle is closed before a possible sane_exit.
    sane_close(handleOf(m_handle));
}

QList<ScannerOption> SaneScanner::options() const
{
    QList<ScannerOption> options;
    // Option 0 holds the number of options and is no setting, so the walk starts at 1 and ends at
    // the first null descriptor.
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handleOf(m_handle), i);
        if (!d) break;
        if (!isSingleValued(*d)) continue;
        ScannerOption option;
        option.name = QString::fromUtf8(d->name);
        option.title = QString::fromUtf8(d->title);
        option.description = QString::fromUtf8(d->desc);
        option.unit = unitText(d->unit);
        option.kind = kindOf(d->type);
        // An inactive option is still listed, but as not settable and without a value.
        option.settable = SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap);
        readConstraint(*d, option);
        if (SANE_OPTION_IS_ACTIVE(d->cap) && option.kind != ScannerOption::Kind::Button)
            option.value = this->option(option.name);
        options << option;
    }
    return options;
}

// Gives the first single-valued option whose name matches exactly, letter case included, or -1.
int SaneScanner::optionIndex(const QString& name) const
{
    const QByteArray wanted = name.toUtf8();
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handleOf(m_handle), i);
        if (!d) return -1;
        if (d->name && wanted == d->name && isSingleValued(*d)) return i;
    }
}

QVariant SaneScanner::option(const QString& name) const
{
    const int index = optionIndex(name);
    if (index < 0) return {};
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handleOf(m_handle), index);
    if (!SANE_OPTION_IS_ACTIVE(d->cap) || d->type == SANE_TYPE_BUTTON) return {};
    // Room for at least one word, plus a zero byte that ends a string filling its whole size.
    QByteArray buffer(std::max<int>(d->size, sizeof(SANE_Word)) + 1, '\0');
    const SANE_Status status =
        sane_control_option(handleOf(m_handle), index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr);
    if (status != SANE_STATUS_GOOD) fail(name, status);
    if (d->type == SANE_TYPE_STRING) return QString::fromUtf8(buffer.constData());
    SANE_Word word;
    // Copied because a byte buffer may not simply be read through a word pointer.
    std::memcpy(&word, buffer.constData(), sizeof word);
    if (d->type == SANE_TYPE_BOOL) return word != SANE_FALSE;
    return d->type == SANE_TYPE_FIXED ? QVariant(SANE_UNFIX(word)) : QVariant(int(word));
}

// True means the device accepted the value; SANE allows it to round to a nearby one it supports.
bool SaneScanner::setOption(const QString& name, const QVariant& value)
{
    const int index = optionIndex(name);
    if (index < 0) return false;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handleOf(m_handle), index);
    if (!SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)) return false;
    QByteArray buffer(std::max<int>(d->size, sizeof(SANE_Word)) + 1, '\0');
    if (d->type == SANE_TYPE_STRING) {
        // The option's size counts the closing zero, so size 8 takes 7 bytes of text; the zeroed
        // buffer supplies the end.
        const QByteArray text = value.toString().toUtf8().left(d->size - 1);
        std::memcpy(buffer.data(), text.constData(), text.size());
    } else if (d->type != SANE_TYPE_BUTTON) {
        SANE_Word word = d->type == SANE_TYPE_FIXED  ? SANE_FIX(value.toDouble())
                         : d->type == SANE_TYPE_BOOL ? (value.toBool() ? SANE_TRUE : SANE_FALSE)
                                                     : SANE_Word(value.toInt());
        std::memcpy(buffer.data(), &word, sizeof word);
    }
    SANE_Int info = 0;
    const SANE_Status status =
        sane_control_option(handleOf(m_handle), index, SANE_ACTION_SET_VALUE, buffer.data(), &info);
    if (status != SANE_STATUS_GOOD) fail(name, status);
    return true;
}

QStringList SaneScanner::enableDeskewAndBorderDetection()
{
    // The names the backends give these options.
    static const char* const names[] = {"swdeskew", "deskew",    "swcrop",
                                        "autocrop", "auto-crop", "detect-border"};
    QStringList switched;
    for (const char* name : names) {
        const QString option = QString::fromLatin1(name);
        const int index = optionIndex(option);
        // A backend may use the same name for an option of another type, which must not be given a
        // boolean.
        if (index < 0 || sane_get_option_descriptor(handleOf(m_handle), index)->type != SANE_TYPE_BOOL)
            continue;
        // Inactive or read-only options are passed over, while a refused value throws out of the
        // loop.
        if (setOption(option, true)) switched << option;
    }
    return switched;
}

QImage SaneScanner::scan(const std::function<bool(int)>& progress)
{
    SANE_Handle handle = handleOf(m_handle);
    SANE_Status status = sane_start(handle);
    if (status != SANE_STATUS_GOOD) fail(QStringLiteral("sane_start"), status);
    SANE_Parameters p{};
    // SANE guarantees exact parameters only once the scan has started; before that they are
    // estimates.
    status = sane_get_parameters(handle, &p);
    if (status != SANE_STATUS_GOOD) {
        sane_cancel(handle);
        fail(QStringLiteral("sane_get_parameters"), status);
    }
    // SANE gives -1 lines when the page length is not known beforehand; progress then stays at 0.
    const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : -1;
    QByteArray data;
    if (expected > 0) data.reserve(expected);
    QByteArray chunk(64 * 1024, '\0');
    for (;;) {
        SANE_Int length = 0;
        status =
            sane_read(handle, reinterpret_cast<SANE_Byte*>(chunk.data()), SANE_Int(chunk.size()), &length);
        if (status == SANE_STATUS_EOF) break;
        if (status != SANE_STATUS_GOOD) {
            // Ends the started scan, so that the handle can be used again after the exception.
            sane_cancel(handle);
            fail(QStringLiteral("sane_read"), status);
        }
        data.append(chunk.constData(), length);
        // With 300 lines of 100 bytes expected, 15000 bytes read give 50; extra data stays at 100.
        const int percent = expected > 0 ? int(std::min<qint64>(100, data.size() * 100 / expected)) : 0;
        if (progress && !progress(percent)) {
            sane_cancel(handle);
            return {};
        }
    }
    // SANE wants the cancel after a complete page too, to end the operation.
    sane_cancel(handle);
    if (p.bytes_per_line <= 0) throw ScanError("the scanner sent no picture");
    // Counted from the bytes received, not from the announced lines; an incomplete last line is
    // dropped.
    const int lines = int(data.size() / p.bytes_per_line);
    return toImage(data, p, lines);
}

} // namespace imaging
