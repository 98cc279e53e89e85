/*
 * Sends one raw job at a time to a CUPS queue over the library's default connection. openPrinter()
 * only checks and remembers the name; startDocument() creates the job and opens its document,
 * write() streams blocks into it, and endDocument() or abortDocument() closes it. m_job is nonzero
 * while there is a job that may still have to be cancelled, and m_documentStarted tells whether a
 * document request is open.
 */
#include "platform/print/CupsRawTarget.h"

#include <cups/cups.h>

namespace print {

CupsRawTarget::~CupsRawTarget()
{
    // A job that was neither ended nor aborted is cancelled, so no half-sent job is left behind.
    if (m_job != 0) abortDocument();
}

// Must run straight after the failing call, because the next CUPS request replaces the last error
// text. It returns false so that a caller can return its result directly.
bool CupsRawTarget::fail(const QString& step)
{
    m_error = step + QStringLiteral(": ") + QString::fromUtf8(cupsLastErrorString());
    return false;
}

bool CupsRawTarget::openPrinter(const QString& printerName)
{
    m_printer = printerName.toUtf8();
    if (m_printer.isEmpty()) {
        m_error = QStringLiteral("no printer name");
        return false;
    }
    // The lookup serves only as an existence check; the destination is freed at once and later
    // calls go by name.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_printer.constData(), nullptr);
    if (!dest) return fail(QStringLiteral("printer %1 not found").arg(printerName));
    cupsFreeDests(1, dest);
    return true;
}

bool CupsRawTarget::startDocument(const QString& documentName)
{
    const QByteArray title = documentName.toUtf8();
    m_job = cupsCreateJob(CUPS_HTTP_DEFAULT, m_printer.constData(), title.constData(), 0, nullptr);
    if (m_job == 0) return fail(QStringLiteral("create job"));
    // The final 1 marks this as the job's last document, so the job is complete once it is
    // finished. HTTP_STATUS_CONTINUE means that the server is ready for the data.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, m_printer.constData(), m_job, title.constData(), CUPS_FORMAT_RAW,
                          1) != HTTP_STATUS_CONTINUE) {
        // The error text is taken before the cancel request, which would overwrite it.
        fail(QStringLiteral("start document"));
        cupsCancelJob2(CUPS_HTTP_DEFAULT, m_printer.constData(), m_job, 0);
        m_job = 0;
        return false;
    }
    m_documentStarted = true;
    return true;
}

bool CupsRawTarget::write(const QByteArray& bytes)
{
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) !=
        HTTP_STATUS_CONTINUE)
        return fail(QStringLiteral("write"));
    return true;
}

bool CupsRawTarget::endDocument()
{
    // Without a started document there is nothing to finish, which counts as success.
    if (!m_documentStarted) return true;
    m_documentStarted = false;
    const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, m_printer.constData());
    // Cleared even when finishing failed, so a later abortDocument() or the destructor does
    // nothing.
    m_job = 0;
    // The IPP success codes lie at the low end, up to this one; a higher status is an error.
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) return fail(QStringLiteral("finish document"));
    return true;
}

void CupsRawTarget::abortDocument()
{
    if (m_job == 0) return;
    // The open document request has to be finished first, since the cancel goes over the same
    // connection.
    if (m_documentStarted) cupsFinishDocument(CUPS_HTTP_DEFAULT, m_printer.constData());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, m_printer.constData(), m_job, 0);
    m_documentStarted = false;
    m_job = 0;
}

void CupsRawTarget::closePrinter()
{
    // Belongs after endDocument() or abortDocument(), which still pass the name to CUPS.
    m_printer.clear();
}

} // namespace print
