#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace imaging {

// A failure of the scanner library or device, with SANE's own text.
struct ScanError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct ScannerDevice
{
    QString name;  // what SaneScanner opens ("test:0")
    QString label; // vendor and model
};

// The SANE library while at least one object lives: the first initialises
// it (reading its configuration then), the last one ends it.
class SaneLibrary
{
public:
    SaneLibrary();
    ~SaneLibrary();
    SaneLibrary(const SaneLibrary&) = delete;
    SaneLibrary& operator=(const SaneLibrary&) = delete;

    // The devices the backends find now, local and on the network.
    QList<ScannerDevice> devices() const;
};

// One option of a device, as the device describes it now.
struct ScannerOption
{
    enum class Kind
    {
        Bool,
        Int,
        Fixed, // a decimal number
        String,
        Button
    };
    QString name;
    QString title;
    QString description;
    QString unit; // "dpi", "mm", "%", ... or empty
    Kind kind = Kind::Int;
    bool settable = false; // active and settable by software
    bool hasRange = false;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    QVariantList choices; // a list constraint of numbers or texts
    QVariant value;
};

// An open SANE device. Options are read and set by name; a scan gives one page.
class SaneScanner
{
public:
    // Opens the device; ScanError when it cannot.
    explicit SaneScanner(const QString& deviceName);
    ~SaneScanner();
    SaneScanner(const SaneScanner&) = delete;
    SaneScanner& operator=(const SaneScanner&) = delete;

    // The device's single-valued options (groups and value arrays left out).
    QList<ScannerOption> options() const;
    // False when the device has no settable option of that name; ScanError
    // when the device refuses the value.
    bool setOption(const QString& name, const QVariant& value);
    QVariant option(const QString& name) const;
    // Switches on the device's own deskew and border detection where it has
    // them; the names of the options switched on.
    QStringList enableDeskewAndBorderDetection();

    // Scans one page. Progress gets the percentage read so far; returning
    // false cancels the scan, which then gives a null image. ScanError on a
    // device failure.
    QImage scan(const std::function<bool(int Percent)>& progress = {});

private:
    int optionIndex(const QString& name) const;

    SaneLibrary m_library;
    void* m_handle = nullptr;
};

} // namespace imaging
