/*
 * Opens a wirehub connection to a local port for the object's lifetime; a failed open leaves both
 * handles null, and open() tells.
 */
#include "hub_link.h"

#include "globals.h"
#include "wirehub.h"

HubLink::HubLink(int port)
{
    init_wirehub();
    OpenParams params{};
    params.address = "127.0.0.1";
    params.port = port;
    params.kind = 7;
    if (ir_open_not_init_2(&m_handle, &params) != WH_OK)
        m_handle = nullptr;
    g_pclient_handle = m_handle;
}

HubLink::~HubLink()
{
    g_pclient_handle = nullptr;
    if (m_handle)
        ir_close_not_unint(m_handle);
    uninit_wirehub();
}
