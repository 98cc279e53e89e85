/*
 * Makes text measure the same on every test machine by loading the DejaVu fonts and putting them
 * in place of the families the designs name. useKnownFont() loads and substitutes first, then sets
 * the application font and checks the result. It needs a QApplication, and any failure ends the
 * process.
 */
#include "support/KnownFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

const char* const dejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

struct KnownFace
{
    const char* file;
    const char* family;
    // Families to be replaced by this one. Bold and oblique files leave it empty, since a
    // substitution goes by family and the regular file has entered it.
    QStringList designFamilies;
};

const QList<KnownFace>& knownFaces()
{
    // The first entry also gives the default family through knownFontFamily(), so its place
    // matters.
    static const QList<KnownFace> faces = {
        {"DejaVuSans.ttf",
         "DejaVu Sans",
         {QStringLiteral("Arial"), QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif"),
          QStringLiteral("Sans Serif")}},
        {"DejaVuSans-Bold.ttf", "DejaVu Sans", {}},
        {"DejaVuSans-Oblique.ttf", "DejaVu Sans", {}},
        {"DejaVuSans-BoldOblique.ttf", "DejaVu Sans", {}},
        {"DejaVuSansMono.ttf",
         "DejaVu Sans Mono",
         {QStringLiteral("Courier New"), QStringLiteral("Lucida Console"), QStringLiteral("Monospace")}},
        {"DejaVuSansMono-Bold.ttf", "DejaVu Sans Mono", {}},
    };
    return faces;
}

[[noreturn]] void stop(const QString& why)
{
    std::fprintf(stderr, "known test font: %s\n", qPrintable(why));
    std::exit(EXIT_FAILURE);
}

void loadFace(const KnownFace& face)
{
    const QString path = QLatin1String(dejaVuFolder) + QLatin1String(face.file);
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        stop(path + QStringLiteral(" cannot be loaded (tools/install-deps installs fonts-dejavu-core)"));
    if (!QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(face.family)))
        stop(path + QStringLiteral(" is not ") + QLatin1String(face.family));
}

void checkResolves(const QString& designFamily, const QString& family)
{
    // QFontInfo tells the font really used, while QFont would only repeat the name asked for.
    const QString resolved = QFontInfo(QFont(designFamily)).family();
    if (resolved != family) stop(designFamily + QStringLiteral(" resolves to ") + resolved);
}

} // namespace

QString knownFontFamily()
{
    return QLatin1String(knownFaces().front().family);
}

void useKnownFont()
{
    for (const KnownFace& face : knownFaces()) {
        loadFace(face);
        for (const QString& designFamily : face.designFamilies)
            QFont::insertSubstitution(designFamily, QLatin1String(face.family));
    }
    QApplication::setFont(QFont(knownFontFamily(), 9));
    // A second pass, so each name is checked with all faces and substitutions in place.
    for (const KnownFace& face : knownFaces())
        for (const QString& designFamily : face.designFamilies)
            checkResolves(designFamily, QLatin1String(face.family));
}

} // namespace testsupport
