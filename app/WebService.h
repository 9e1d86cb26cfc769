#pragma once

#include <QString>
#include <QUrl>

// Addresses on the maker's web service: the update check and the help, downloads and API
// documentation pages all live on one host, fixed at build time (PALVENTO_WEB_HOST) and always
// reached over HTTPS.
//
// The environment variable PALVENTO_WEB_SERVICE_URL replaces the whole base URL at run time,
// so tests can point every request at a server of their own on this machine. It must be an
// HTTPS URL, or a plain HTTP URL on a loopback address; anything else is ignored (with a
// warning) so that the override can never send requests in clear text across the network.
class WebService
{
public:
    WebService() = delete;

    // Scheme and host (and port, when the override has one), without a trailing slash,
    // e.g. "https://palvento.app". Read once: the value does not change during a run.
    static QString baseUrl();
    // The host name alone, e.g. "palvento.app".
    static QString host();

    // "/update-check"; the update checker adds its query.
    static QUrl updateCheckUrl();
    // "/help?lang=<language>".
    static QUrl helpUrl(const QString& language);
    // "/downloads".
    static QUrl downloadsUrl();
    // "/docs/api".
    static QUrl apiDocumentationUrl();

    // The base URL for a given override text (empty: the build setting). Exposed for tests.
    static QString baseUrlFor(const QString& overrideText);
};
