/*
 * Binds the 4KA list to its data files, and serves two views from one ListFamily. The spec sets up
 * that instance, the mappers attach the files to it, and lookups, fetches and both threads go
 * through it. The threads override their request step only to put a timer around the same fetch
 * calls.
 */
#include "ka4_family.h"

#include "ctl_codes.h"
#include "list_files.h"
#include "view_ids.h"

#include <QDebug>
#include <QElapsedTimer>

KA4_DATA *g_pKA4Today = nullptr;
KA4_HIS_DATA *g_pKA4His = nullptr;

namespace {

ListFamilyFiles s_files{"4ka_today.dat", "4ka_his.dat"};

ListFamilySpec make_spec()
{
    ListFamilySpec s;
    s.todayThreadName = "KA4Thread";
    s.hisThreadName = "KA4Thread_HIS";
    s.viewId = VIEW_KA4;
    s.alsoViewId = VIEW_ETF;  // the fund list page shows the same tables
    s.todayCode = CTL_4KA_TODAY;
    s.hisCode = CTL_4KA_HIS;
    s.recordSize = sizeof(KA4_DATA);
    s.blobSize = sizeof(KA4_HIS_DATA);
    s.stampOffset = KA4_STAMP_OFFSET;
    s.waitSteps = 1000;
    s.intervalTest = IntervalTest::Greater;
    s.stampRule = StampRule::B;
    s.hisDebugLine = "KA4Thread_HIS :: +++++++++++++++++---------------";
    s.cacheResetLine = "g_nCount_4ka_his >= MAP_COUNT_MAX ----------";
    return s;
}

// Runs one request and logs its time: "QTime.currentTime = <ms> ms   <tail>".
template <class Request> int timed(const char *tail, Request request)
{
    QElapsedTimer t;
    t.start();
    // Runs before timed returns, so the lambdas below may capture by reference. The time is logged
    // for failed requests too, and the result is passed on unchanged.
    const int rc = request();
    qDebug("QTime.currentTime = %lld ms   %s", static_cast<long long>(t.elapsed()), tail);
    return rc;
}

}  // namespace

const ListFamilySpec &ka4_spec()
{
    static const ListFamilySpec spec = make_spec();
    return spec;
}

ListFamily &ka4_family()
{
    // The spec is a function-local static completed before the family, so it is still alive when
    // the family is destroyed.
    static ListFamily family(ka4_spec());
    return family;
}

int map_4ka_today_file()
{
    map_list_today_file(ka4_family(), s_files, &g_pKA4Today);
    return 0;
}

int map_4ka_his_file()
{
    map_list_pool_file(ka4_family(), s_files, &g_pKA4His);
    return 0;
}

int map_4ka_files()
{
    map_4ka_today_file();
    return map_4ka_his_file();
}

void unmap_4ka_files() { unmap_list_files(ka4_family(), s_files); }

// The identifier and the text name are given separately because a C++ identifier cannot begin with
// a digit.
SD_REGISTER_DAT_FAMILY_AS(ka4, "4ka", map_4ka_files, unmap_4ka_files)

int lookup_4ka_his(const char *code, KA4_HIS_DATA *out) { return ka4_family().lookupHis(code, out); }

int fetch_4ka_his(QString code) { return ka4_family().fetchHis(std::move(code)); }

KA4Thread::KA4Thread(QObject *parent) : ListTodayThread(ka4_family(), parent) {}

int KA4Thread::requestToday()
{
    return timed("4ka-----------------------", [this] { return m_family.fetchToday(); });
}

KA4Thread_HIS::KA4Thread_HIS(QObject *parent) : ListHisThread(ka4_family(), parent) {}

int KA4Thread_HIS::requestHis(const QString &code)
{
    // fetch_4ka_his takes its QString by value, so the thread's own code stays as it was.
    return timed("4ka----------++++++++++", [this, &code] { return fetch_4ka_his(code); });
}
