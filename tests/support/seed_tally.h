// What a seeded model test found: its failures by kind ("kind: details"), each kind shown in
// full the first time it comes, then counted with its first seed.
#pragma once
#include <QList>
#include <QMap>
#include <QtGlobal>
#include <QString>
#include <QStringList>
#include <functional>

struct SeedRange {
    quint32 first = 1;
    quint32 count = 0;
};
// The seeds an environment variable picks as "first:count", else first and count as given.
SeedRange seed_range(const char *env, quint32 first, quint32 count);

class SeedTally {
public:
    // record: the seed's full account, asked for only when a failure of a new kind came.
    void add(quint32 seed, const QStringList &failures, const std::function<QString()> &record);
    bool empty() const { return m_kinds.isEmpty(); }
    // Prints the full accounts; returns one line per kind (empty when nothing failed), short
    // enough for a test failure's message.
    QString report(quint32 seeds) const;

private:
    QMap<QString, QList<quint32>> m_kinds;
    QStringList m_shown;
};

// While it lives, debug output (the diagnostic lines of thousands of orders) is dropped; warnings
// and failures still show.
class QuietDebug {
public:
    QuietDebug();
    ~QuietDebug();
    QuietDebug(const QuietDebug &) = delete;
    QuietDebug &operator=(const QuietDebug &) = delete;
};
