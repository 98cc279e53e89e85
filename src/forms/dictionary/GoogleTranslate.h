#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QString>

// The machine-translation service (REST, version 2) and its installation
// settings, Installation.Ini [Translation]: "Service Address" (default the
// public endpoint) and "API Key" (none built in).
struct TTranslateService
{
    QString BaseAddress; // "https://host[:port]", the path is added
    QString ApiKey;
    net::HttpClient::Options HttpOptions;

    // The settings of this installation.
    static TTranslateService FromInstallation();
};

// A key the service can take: 39 letters, digits, "-" or "_".
bool IsTranslateApiKey(const QString& Key);

// Whether the service address lets the key travel: https, or plain http to
// this computer only.
bool KeepsTheKeyPrivate(const TTranslateService& Service);

// The request: the path "/language/translate/v2" with format=text, key,
// source, target and q in this order, every value percent-encoded as UTF-8.
// Without WithKey the key item is left out (the text for the SQL monitor).
QString TranslateRequestUrl(const TTranslateService& Service, const QString& Source, const QString& Target,
                            const QString& Text, bool WithKey);

// translatedText of the answer's first translation; empty when there is none
// or the answer is no JSON.
QString ParseTranslatedText(const QByteArray& Answer);

// The translation of Text from Source into Target, or empty: when an argument
// is empty or Text blank, when the key is unusable or the address would carry
// it over plain http to another computer (no request is sent), when
// the request fails or the answer has no translation. The request without
// its key goes to the SQL monitor, a failure too (the key never).
QString GoogleTranslate(const TTranslateService& Service, const QString& Source, const QString& Target,
                        const QString& Text);
QString GoogleTranslate(const QString& Source, const QString& Target, const QString& Text);
