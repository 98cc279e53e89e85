/*
 * Reads sample invoices into the UBL-TR model, writes them back and compares the result with the
 * source as XML. The fixture registers the types and skips its tests when the reference folder is
 * missing. Since the model leaves some elements out, dropElements prunes the expected tree first,
 * and a second test shows that three samples differ without that pruning. The remaining tests need
 * no sample files: they pass inline documents and expect a ConversionError.
 */
#include "UBLReference.h"
#include "einvoice/UBLTR21.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/values/XmlNode.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

using testsupport::xmlEquivalent;

namespace {

const QString kCac =
    QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");

// Removes the elements the model does not carry: child under parent, both aggregates.
void dropElements(soap::XmlNode& node, const QList<QPair<QString, QString>>& parentAndChild)
{
    // A matching child goes with its whole subtree; a kept child is searched in turn, so matches
    // at any depth are found. The iterator is taken from erase or advanced, not both, or a sibling
    // would be skipped.
    auto& children = node.children();
    for (auto it = children.begin(); it != children.end();) {
        bool drop = false;
        // The parent is matched by name alone, the child by name and namespace. A GoodsItem
        // outside a Shipment therefore stays.
        for (const auto& [parent, child] : parentAndChild)
            drop =
                drop || (it->isElement() && node.name() == parent && it->name() == child && it->ns() == kCac);
        if (drop) {
            it = children.erase(it);
        } else {
            dropElements(*it, parentAndChild);
            ++it;
        }
    }
}

const QList<QPair<QString, QString>> kOutsideTheModel = {
    {QStringLiteral("Shipment"), QStringLiteral("GoodsItem")},
    {QStringLiteral("Shipment"), QStringLiteral("ShipmentStage")},
    {QStringLiteral("Item"), QStringLiteral("OriginCountry")}};

} // namespace

class UBLTR21RoundTrip : public testing::Test
{
protected:
    void SetUp() override
    {
        UBLTR21::RegisterUBLTR21({});
        // GTEST_SKIP returns from SetUp and the test body is then not run, so a checkout without
        // samples reports a skip instead of failures.
        if (ublreference::folder().isEmpty())
            GTEST_SKIP() << "UBL-TR reference data not found beside the checkout";
    }
};

TEST_F(UBLTR21RoundTrip, EverySampleReadAndWrittenBackIsEquivalent)
{
    QStringList files = ublreference::samples(QStringLiteral("samples/izibiz/current")) +
                        ublreference::samples(QStringLiteral("samples/izibiz/2018"));
    files << QStringLiteral("samples/azizkazdal/BozukXMLEArsiv.xml")
          << QStringLiteral("samples/oasis/UBL-Invoice-2.1-Example-Trivial.xml");
    // Two files are added by name, so the two folders must supply at least 35. Without this floor
    // an empty listing would let the loop pass having checked almost nothing.
    ASSERT_GE(files.size(), 37);
    for (const QString& file : files) {
        const QByteArray original = ublreference::readFile(file);
        std::unique_ptr<UBLTR21::InvoiceType> invoice;
        try {
            invoice = UBLTR21::InvoiceFromXml(original);
        } catch (const soap::SoapError& e) {
            // An unreadable sample is recorded and passed over, so one run reports every failing
            // file.
            ADD_FAILURE() << file.toStdString() << ": " << e.what();
            continue;
        }
        soap::XmlNode expected = soap::XmlNode::parse(original);
        // Only the expected side is pruned. If the writer put out one of these elements, the
        // comparison would fail.
        dropElements(expected, kOutsideTheModel);
        EXPECT_TRUE(xmlEquivalent(UBLTR21::InvoiceToXml(*invoice), expected.toXml())) << file.toStdString();
    }
}

TEST_F(UBLTR21RoundTrip, ElementsOutsideTheModelAreDroppedOnRead)
{
    for (const char* file :
         {"samples/izibiz/current/FATURA_18.xml", "samples/izibiz/2018/ihracat_fatura_ornek.xml",
          "samples/izibiz/current/FATURA_23.xml"}) {
        const QByteArray original = ublreference::readFile(QString::fromLatin1(file));
        const QByteArray written = UBLTR21::InvoiceToXml(*UBLTR21::InvoiceFromXml(original));
        EXPECT_FALSE(xmlEquivalent(written, original)) << file;
    }
}

TEST(UBLTR21Read, RefusedFilesGiveAConversionError)
{
    UBLTR21::RegisterUBLTR21({});
    // In order: text cut off inside a tag, another root element, the right root name in a foreign
    // namespace, and a date written day first instead of as year-month-day.
    const QByteArray cases[] = {
        "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"><cbc:ID",
        "<CreditNote xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2\"/>",
        "<Invoice xmlns=\"urn:other\"/>",
        "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
        "<cbc:IssueDate>25.06.2018</cbc:IssueDate></Invoice>",
    };
    for (const QByteArray& text : cases)
        EXPECT_THROW(UBLTR21::InvoiceFromXml(text), soap::ConversionError) << text.constData();
}

// An IssueDate that is no day of the calendar is neither read nor held by the model.
TEST(UBLTR21Read, ADayThatDoesNotExistIsRefusedNamingTheElement)
{
    UBLTR21::RegisterUBLTR21({});
    // 2023 is no leap year and April has 30 days, so each text has the right form but names no
    // real day.
    for (const char* day : {"2024-02-30", "2023-02-29", "2024-04-31"}) {
        const QByteArray text =
            "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
            "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
            "<cbc:IssueDate>" +
            QByteArray(day) + "</cbc:IssueDate></Invoice>";
        try {
            UBLTR21::InvoiceFromXml(text);
            ADD_FAILURE() << day << " read";
        } catch (const soap::ConversionError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("IssueDate"))) << e.what();
        }
        // The same day is tried without any XML, so the refusal does not depend on the document
        // reader.
        UBLTR21::IssueDate issueDate;
        EXPECT_THROW(issueDate.Text = std::make_unique<soap::XsDate>(QString::fromLatin1(day)),
                     soap::ConversionError)
            << day;
    }
}
