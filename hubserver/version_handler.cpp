// CTL_VERSION: the current program version, from the settings ([server] version=N; 0 when
// the key is missing).
#include "ctl_codes.h"
#include "hub_handler.h"

#include <QtEndian>

HUB_HANDLER(CTL_VERSION)
{
    QByteArray answer(8, '\0');
    qToLittleEndian<qint32>(hub_setting(QStringLiteral("server/version"), 0).toInt(),
                            answer.data());
    return HubAnswer::ok(answer);
}
