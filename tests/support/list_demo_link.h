// The set-up of the list viewers and benchmarks: a temporary program folder, wirehub opened
// against a hubserver on 127.0.0.1 as the logged-in connection, every data file mapped and
// the shared lists fetched. Undone in reverse on destruction. Header-only: the targets that
// use it link the program's library.
#pragma once
#include "app_dir.h"
#include "dat_files.h"
#include "dat_sync.h"
#include "globals.h"
#include "wirehub.h"

#include <QTemporaryDir>
#include <cstdio>

class ListDemoLink {
public:
    explicit ListDemoLink(int port)
    {
        set_app_dir(m_dir.path());
        init_wirehub();
        if (ir_open_not_init(&m_handle, "127.0.0.1", port, 7, nullptr, 0) != 0) {
            fprintf(stderr, "cannot connect to 127.0.0.1:%d\n", port);
            m_handle = nullptr;
            return;
        }
        g_pclient_handle = m_handle;
        map_all_dat_files();
        sync_today_files();
    }
    ~ListDemoLink()
    {
        g_pclient_handle = nullptr;
        if (m_handle) {
            ir_close_not_unint(m_handle);
            unmap_all_dat_files();
        }
        uninit_wirehub();
    }
    ListDemoLink(const ListDemoLink &) = delete;
    ListDemoLink &operator=(const ListDemoLink &) = delete;
    bool open() const { return m_handle != nullptr; }

private:
    QTemporaryDir m_dir;
    ClientHandle *m_handle = nullptr;
};
