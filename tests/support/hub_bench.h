// The common start of the benchmarks against a local server: quiet debug output, the
// application, the number of runs (first argument, else the bench's default), a hubserver with
// the fixed market seed, and the logged-in link to it with every data file mapped and the
// shared lists fetched.
#pragma once
#include "hub_process.h"
#include "list_demo_link.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

class HubBench {
public:
    HubBench(int &argc, char **argv, int defaultRuns = 20)
        : app(quiet(argc), argv), runs(argc > 1 ? atoi(argv[1]) : defaultRuns), m_hub({"--seed", "7"})
    {
        if (!m_hub.started())
            fprintf(stderr, "hubserver did not start\n");
        else
            m_link = std::make_unique<ListDemoLink>(m_hub.port());
    }
    // False when the server did not start or the link did not open (the reason is printed).
    bool ready() const { return m_link && m_link->open(); }

    QApplication app;
    const int runs;

private:
    static int &quiet(int &argc)
    {
        qputenv("QT_LOGGING_RULES", "*.debug=false");
        return argc;
    }

    HubProcess m_hub;
    std::unique_ptr<ListDemoLink> m_link;
};
