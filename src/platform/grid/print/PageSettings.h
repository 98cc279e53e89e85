#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <array>

namespace grid {

// Printer paper codes as stored.
enum class PaperCode
{
    Letter = 1,
    A4 = 9,
    A5 = 11,
    Custom = 256
};

// The page setup of a grid's print link. Lengths in millimetres; a custom
// paper's size in thousandths of a millimetre, as stored.
struct PageSettings
{
    PaperCode paper = PaperCode::A4;
    int customWidth = 210000;
    int customHeight = 297000;
    bool landscape = false;
    double marginLeft = 12.7;
    double marginTop = 12.7;
    double marginRight = 12.7;
    double marginBottom = 12.7;
    double headerDistance = 5.08;
    double footerDistance = 5.08;
    bool shrinkToWidth = true;
    QString title;
    std::array<QString, 3> headerTexts; // left, centre, right
    std::array<QString, 3> footerTexts;

    // The paper in millimetres, turned for landscape.
    QSizeF pageSizeMm() const;

    // Key=value lines (UTF-8); fromBytes throws std::invalid_argument on a
    // line it cannot read and leaves keys it does not find at their defaults.
    QByteArray toBytes() const;
    static PageSettings fromBytes(const QByteArray& bytes);

    bool operator==(const PageSettings&) const = default;
};

// A header or footer text with "[Page #]", "[Total Pages]", "[Date Printed]",
// "[Time Printed]" and their Turkish twins "[Sayfa #]", "[Toplam Sayfalar]",
// "[Tarih Yazdırma]", "[Saat Yazdırma]" filled (dates dd.mm.yyyy, times hh:nn).
QString expandPageText(const QString& text, int page, int totalPages, const QDateTime& printed);

} // namespace grid
