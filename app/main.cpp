// Entry point: one running copy per user. The first start becomes the primary instance and runs
// the application; a later start without arguments asks the primary to bring its window to the
// front, and any later start ends at once (a start at login with "--minimized" stays silent).

#include "app/App.h"
#include "app/SingleInstanceGuard.h"
#include "app/WebEngineSetup.h"
#include "platform/DisplayPlatform.h"
#include "platform/ProcessSignals.h"
#include "platform/SignalBridge.h"

#include <QDebug>

#include <memory>

namespace {

int runPrimary(int& argc, char** argv, SingleInstanceGuard& guard)
{
    // Before the web engine and the application object: both fix the platform.
    const bool onXWayland = DisplayPlatform::chooseXWaylandUnderWayland();
    // Before the application object: the report URL scheme, then the web engine.
    const bool sandboxDisabled = WebEngineSetup::prepare();

    auto app = std::make_unique<App>(argc, argv);
    if (sandboxDisabled)
        qInfo() << "Running as root: the web engine runs without its sandbox";
    if (onXWayland)
        qInfo() << "Wayland session: running on XWayland, so reminders can be placed and kept on top";
    QObject::connect(&guard, &SingleInstanceGuard::messageFromSecondaryInstance, app.get(),
                     &App::onMessageFromSecondaryInstance);
    guard.startServer();

    int exitCode;
    {
        // SIGTERM (logout, a service manager), SIGINT and SIGHUP end the run like the quit
        // event does: window state saved, settings synced, pending events written.
        SignalBridge signalBridge;
        QObject::connect(&signalBridge, &SignalBridge::terminationRequested, app.get(), [&app](int signalNumber) {
            qInfo() << "Termination signal" << signalNumber;
            app->shutdown();
        });
        exitCode = app->run();
    }
    // After the event loop has ended the application is already quitting in order; a repeated
    // termination request (a session manager asking again) must not cut its last writes short.
    ProcessSignals::ignoreTerminationSignals();
    app.reset();
    return exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    // Every component finds its files through the application name, so it is set before any
    // of them exists.
    QCoreApplication::setApplicationName(QStringLiteral("Palvento"));
    ProcessSignals::ignoreFileSizeLimitSignal();

    SingleInstanceGuard guard(GuardKey);
    int exitCode = 0;
    if (guard.createPrimary()) {
        exitCode = runPrimary(argc, argv, guard);
    } else if (guard.lockFailed()) {
        // Neither primary nor a second start: say so instead of ending as if all were well.
        qCritical() << "Palvento cannot check for a running instance; not starting";
        exitCode = 1;
    } else if (argc <= 1) {
        guard.sendMessageToPrimaryInstance(argc, argv);
    }
    return exitCode;
}
