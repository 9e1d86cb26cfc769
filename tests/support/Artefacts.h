#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

// A picture a test keeps for a person to look at: <name>.png in the test artefact folder
// (PALVENTO_ARTEFACT_DIR). False when there is such a folder and the picture could not be kept
// there (a null picture, a failed write); true when it was kept or there is no folder to keep
// it in (a program started by hand).
inline bool keepArtefact(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("PALVENTO_ARTEFACT_DIR");
    return folder.isEmpty() || (!image.isNull() && image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}
