// A logged-in-style connection for data tests: opened straight with wirehub (kind 7) against a
// HubProcess and stored in g_pclient_handle; closed and cleared again on destruction.
#pragma once

struct ClientHandle;

class HubLink {
public:
    explicit HubLink(int port);
    ~HubLink();
    HubLink(const HubLink &) = delete;
    HubLink &operator=(const HubLink &) = delete;
    bool open() const { return m_handle != nullptr; }
    ClientHandle *handle() const { return m_handle; }

private:
    ClientHandle *m_handle = nullptr;
};
