#include "report/ReportSetting.h"

#include <QMetaEnum>

namespace ReportSetting {

bool isDateFormat(int format)
{
    return QMetaEnum::fromType<ReportDateFormat>().valueToKey(format) != nullptr;
}

} // namespace ReportSetting
