#include "tracking/DetectionVariant.h"

#include "platform/ExecutableFolder.h"
#include "platform/ProcessorFeatures.h"
#include "platform/SharedLibrary.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <mutex>

namespace {

constexpr const char* VariableName = "PALVENTO_DETECTION_VARIANT";

// The folders a detection library is looked for in, in this order: the bundle's lib folder
// beside the program's bin folder, the program's own folder, and the build tree's lib folder
// (for programs that run where they were built, such as the tests).
QStringList libraryFolders()
{
    QStringList folders;
    const QString programFolder = ExecutableFolder::path();
    if (!programFolder.isEmpty())
        folders << QDir::cleanPath(programFolder + "/../lib") << programFolder;
#ifdef PALVENTO_DETECTION_BUILD_DIR
    folders << QStringLiteral(PALVENTO_DETECTION_BUILD_DIR);
#endif
    folders.removeDuplicates();
    return folders;
}

QString findLibrary(DetectionVariant::Kind kind, const QStringList& folders)
{
    const QString file = DetectionVariant::libraryFileName(kind);
    for (const QString& folder : folders) {
        const QString path = folder + '/' + file;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

void warn(DetectionVariant::Kind kind, const QString& problem)
{
    qWarning().noquote() << QStringLiteral("Detection variant %1: %2").arg(DetectionVariant::name(kind), problem);
}

// The library of kind from the first of folders that holds it, with its entry point checked, or
// null with the reason logged. A library once loaded stays loaded, also one that turns out not
// to fit.
const DetectionKernels::Library* loadLibrary(DetectionVariant::Kind kind, const QStringList& folders, QString& path)
{
    path = findLibrary(kind, folders);
    if (path.isEmpty()) {
        warn(kind, QStringLiteral("%1 not found in %2").arg(DetectionVariant::libraryFileName(kind),
                                                             folders.join(QStringLiteral(", "))));
        return nullptr;
    }
    SharedLibrary shared;
    if (!shared.load(path)) {
        warn(kind, QStringLiteral("cannot load %1: %2").arg(path, shared.errorString()));
        return nullptr;
    }
    const auto entry = reinterpret_cast<DetectionKernels::Entry>(shared.resolve(DetectionKernels::EntryPoint));
    const DetectionKernels::Library* library = entry ? entry() : nullptr;
    if (!library || library->interfaceVersion != DetectionKernels::InterfaceVersion) {
        warn(kind, QStringLiteral("%1 is not a detection library of this version").arg(path));
        return nullptr;
    }
    return library;
}

struct LoadedVariant
{
    std::once_flag once;
    const DetectionKernels::Library* library = nullptr;
    DetectionVariant::Choice choice; // the variant loaded (the baseline after a failed AVX2 one)
    DetectionVariant::Kind wanted = DetectionVariant::Kind::Baseline; // the variant chosen first
};

// Lives as long as the process: the library is never unloaded.
LoadedVariant& loaded()
{
    static LoadedVariant* variant = new LoadedVariant;
    return *variant;
}

} // namespace

DetectionVariant::Choice DetectionVariant::choose(const QByteArray& requested, bool processorHasAvx2AndFma)
{
    const Kind fromProcessor = processorHasAvx2AndFma ? Kind::Avx2 : Kind::Baseline;
    if (requested.isEmpty())
        return {fromProcessor, {}};
    if (requested == "baseline")
        return {Kind::Baseline, {}};
    if (requested == "avx2") {
        if (processorHasAvx2AndFma)
            return {Kind::Avx2, {}};
        return {Kind::Baseline, QStringLiteral("%1=avx2, but this processor lacks AVX2 or FMA").arg(VariableName)};
    }
    return {fromProcessor, QStringLiteral("%1=%2 is not a variant (baseline, avx2); chosen from the processor")
                               .arg(VariableName, QString::fromLocal8Bit(requested).left(40))};
}

QString DetectionVariant::name(Kind kind)
{
    return kind == Kind::Avx2 ? QStringLiteral("avx2") : QStringLiteral("baseline");
}

QString DetectionVariant::libraryFileName(Kind kind)
{
    return QStringLiteral("libpalvento-detection-%1.so").arg(name(kind));
}

QString DetectionVariant::wantedLibraryFileName()
{
    library();
    return libraryFileName(loaded().wanted);
}

const DetectionKernels::Library* DetectionVariant::library()
{
    LoadedVariant& variant = loaded();
    std::call_once(variant.once, [&variant] {
        variant.choice = choose(qgetenv(VariableName), ProcessorFeatures::hasAvx2AndFma());
        variant.wanted = variant.choice.kind;
        if (!variant.choice.note.isEmpty())
            qWarning().noquote() << variant.choice.note;
        const QStringList folders = libraryFolders();
        QString path;
        variant.library = loadLibrary(variant.choice.kind, folders, path);
        if (!variant.library && variant.choice.kind == Kind::Avx2) {
            variant.choice.kind = Kind::Baseline;
            variant.library = loadLibrary(Kind::Baseline, folders, path);
        }
        if (variant.library)
            qInfo().noquote() << "Detection variant:" << name(variant.choice.kind) << "from" << path;
    });
    return variant.library;
}
