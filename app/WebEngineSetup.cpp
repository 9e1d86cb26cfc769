#include "app/WebEngineSetup.h"

#include "platform/UserIdentity.h"
#include "report/ReportDocumentHandler.h"

#include <QCoreApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace WebEngineSetup {

namespace {

// Unless the caller chose otherwise, run the web engine without its sandbox as root.
bool disableSandboxForRoot()
{
    if (!UserIdentity::isAdministrator() || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}

} // namespace

bool prepare()
{
    const bool sandboxDisabled = disableSandboxForRoot();
    // Schemes are fixed when the engine starts: registered later, the scheme would be unknown.
    ReportDocumentHandler::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QtWebEngineQuick::initialize();
    return sandboxDisabled;
}

} // namespace WebEngineSetup
