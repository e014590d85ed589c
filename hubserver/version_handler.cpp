// CTL_VERSION: the current program version, from the settings.
#include "ctl_codes.h"
#include "hub_handler.h"

#include <QtEndian>

HUB_HANDLER(CTL_VERSION)
{
    QByteArray answer(8, '\0');
    qToLittleEndian<qint32>(hub_server_version(),
                            answer.data());
    return HubAnswer::ok(answer);
}
