#pragma once

#include "platform/report/model/ReportComponent.h"

#include <QList>
#include <optional>

namespace report {

class ReportObject;
class ReportPage;

enum class BandType
{
#define BAND_TYPE(Name, Description) Name,
#include "platform/report/model/BandTypes.def"
};

// "MasterData" for BandType::MasterData; also the element name.
QString bandTypeName(BandType type);
std::optional<BandType> bandTypeFromName(const QString& name);
QList<BandType> allBandTypes();

// A horizontal strip of a page printed by the engine as its kind says.
class Band : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(double top READ top WRITE setTop)
    Q_PROPERTY(double height READ height WRITE setHeight)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
    Q_PROPERTY(QString dataSet READ dataSetName WRITE setDataSetName)
    Q_PROPERTY(QString condition READ condition WRITE setCondition)
    Q_PROPERTY(bool startNewPage READ startNewPage WRITE setStartNewPage)

public:
    explicit Band(BandType type, QObject* parent = nullptr);

    BandType type() const { return m_type; }
    QString tagName() const override { return bandTypeName(m_type); }
    bool isDataBand() const { return m_type == BandType::MasterData || m_type == BandType::DetailData; }

    // Position in the designer; the engine orders bands of one data chain by it.
    double top() const { return m_top; }
    void setTop(double v) { m_top = v; }
    double height() const { return m_height; }
    void setHeight(double v) { m_height = v; }
    // Grows to hold its stretching objects.
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }
    // Data bands: the name of the report data set the band runs over.
    QString dataSetName() const { return m_dataSet; }
    void setDataSetName(const QString& name) { m_dataSet = name; }
    // Group headers: the expression whose change starts a new group.
    QString condition() const { return m_condition; }
    void setCondition(const QString& expression) { m_condition = expression; }
    // The band begins a new page (except at the top of an empty page).
    bool startNewPage() const { return m_startNewPage; }
    void setStartNewPage(bool on) { m_startNewPage = on; }

    ReportPage* page() const;
    // Printable width of the page, in report pixels.
    double width() const;
    QList<ReportObject*> objects() const;

    // Adds an object of type T named name (or a free "<Tag>N" name).
    template <class T> T* addObject(const QString& name = {})
    {
        auto* object = new T(this);
        object->setName(name);
        nameNewObject(object);
        return object;
    }

private:
    void nameNewObject(ReportObject* object);

    BandType m_type;
    double m_top = 0;
    double m_height = 20;
    bool m_stretch = false;
    QString m_dataSet;
    QString m_condition;
    bool m_startNewPage = false;
};

} // namespace report
