#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The report's date formats, as a namespace of their own so the interface can name them
// (ReportSetting.DateFormat_DMY_DOTS ...) without a creatable type behind them.
namespace ReportSetting {
Q_NAMESPACE
QML_ELEMENT

enum ReportDateFormat {
    DateFormat_DMY_DOTS = 12,     // DD.MM.YYYY
    DateFormat_DMY_SLASHES = 13,  // DD/MM/YYYY
    DateFormat_MDY_DOTS = 14,     // MM.DD.YYYY
    DateFormat_MDY_SLASHES = 15,  // MM/DD/YYYY, the default
    DateFormat_YMD_DOTS = 16,     // YYYY.MM.DD
    DateFormat_YMD_SLASHES = 17,  // YYYY/MM/DD
};
Q_ENUM_NS(ReportDateFormat)

// True when format is one of the enumerators above.
bool isDateFormat(int format);

// The QDateTime pattern of a date format ("dd.MM.yyyy" ...); "MM/dd/yyyy" for any other value.
QString datePattern(int format);

} // namespace ReportSetting
