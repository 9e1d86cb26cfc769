/*
 * Builds web addresses by appending a path to one base URL. The address functions go through
 * withPath to baseUrl, which on its first call hands the environment variable to baseUrlFor and
 * keeps the result in a static. An empty or refused override falls back to the host set at build
 * time. The variable therefore has to be set before the first address or host is asked for.
 */
#include "app/WebService.h"

#include "BuildInfo.h"

#include <QDebug>
#include <QHostAddress>
#include <QUrlQuery>

namespace {

const char* const kOverrideVariable = "PALVENTO_WEB_SERVICE_URL";

QString buildSettingUrl()
{
    return QStringLiteral("https://") + QStringLiteral(PALVENTO_WEB_HOST);
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The accepted form of an override: scheme, host and port only. A path, query or user
// information would make every address built from it wrong, so such a text is refused.
QString validatedOverride(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool schemeAccepted = scheme == QLatin1String("https")
                                || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
    const QString path = url.path();
    const bool onlyHost = (path.isEmpty() || path == QLatin1String("/")) && !url.hasQuery()
                          && !url.hasFragment() && url.userInfo().isEmpty();
    if (!url.isValid() || url.host().isEmpty() || !schemeAccepted || !onlyHost)
        return {};
    return url.adjusted(QUrl::RemovePath).toString(QUrl::FullyEncoded);
}

// Plain joining of text: path must begin with "/", because the base URL ends without one.
QUrl withPath(const QString& path)
{
    return QUrl(WebService::baseUrl() + path);
}

} // namespace

QString WebService::baseUrlFor(const QString& overrideText)
{
    if (overrideText.isEmpty())
        return buildSettingUrl();
    // Text of spaces alone is not empty, so it comes this far, is refused after trimming and gets
    // the warning.
    const QString accepted = validatedOverride(overrideText);
    if (accepted.isEmpty()) {
        qWarning() << "WebService: ignoring" << kOverrideVariable << overrideText
                   << "(needs https://host[:port], or http:// on a loopback address)";
        return buildSettingUrl();
    }
    return accepted;
}

QString WebService::baseUrl()
{
    static const QString url = baseUrlFor(qEnvironmentVariable(kOverrideVariable));
    return url;
}

QString WebService::host()
{
    return QUrl(baseUrl()).host();
}

QUrl WebService::updateCheckUrl()
{
    return withPath(QStringLiteral("/update-check"));
}

QUrl WebService::helpUrl(const QString& language)
{
    QUrl url = withPath(QStringLiteral("/help"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lang"), language);
    url.setQuery(query);
    return url;
}

QUrl WebService::downloadsUrl()
{
    return withPath(QStringLiteral("/downloads"));
}

QUrl WebService::apiDocumentationUrl()
{
    return withPath(QStringLiteral("/docs/api"));
}
