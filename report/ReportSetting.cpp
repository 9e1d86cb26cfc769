/*
 * Validates date format numbers through Qt's enum reflection but maps them to patterns in a
 * separate switch, so a new enumerator without a case there passes the check yet gets the
 * month-first default.
 */
#include "report/ReportSetting.h"

#include <QMetaEnum>

namespace ReportSetting {

bool isDateFormat(int format)
{
    // valueToKey gives null for a value without an enumerator: 12 passes, 18 fails.
    return QMetaEnum::fromType<ReportDateFormat>().valueToKey(format) != nullptr;
}

QString datePattern(int format)
{
    switch (format) {
    case DateFormat_DMY_DOTS: return QStringLiteral("dd.MM.yyyy");
    case DateFormat_DMY_SLASHES: return QStringLiteral("dd/MM/yyyy");
    case DateFormat_MDY_DOTS: return QStringLiteral("MM.dd.yyyy");
    case DateFormat_YMD_DOTS: return QStringLiteral("yyyy.MM.dd");
    case DateFormat_YMD_SLASHES: return QStringLiteral("yyyy/MM/dd");
    case DateFormat_MDY_SLASHES:
    default: return QStringLiteral("MM/dd/yyyy");
    }
}

} // namespace ReportSetting
