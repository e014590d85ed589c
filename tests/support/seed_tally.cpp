/*
 * Groups failures by the text before their first colon: add() files each seed under its kinds and
 * keeps full accounts for new kinds, report() prints those and sums up the kinds. The debug filter
 * is separate; its one global slot for the replaced handler serves one QuietDebug at a time.
 */
#include "seed_tally.h"

#include <QDebug>

SeedRange seed_range(const char *env, quint32 first, quint32 count)
{
    const QStringList v = qEnvironmentVariable(env).split(':');
    if (v.size() == 2)
        return {v[0].toUInt(), v[1].toUInt()};
    return {first, count};
}

void SeedTally::add(quint32 seed, const QStringList &failures, const std::function<QString()> &record)
{
    bool new_kind = false;
    for (const QString &f : failures) {
        const QString kind = f.section(':', 0, 0);
        // Asked before the [] below, which inserts the kind.
        new_kind = new_kind || !m_kinds.contains(kind);
        QList<quint32> &seeds = m_kinds[kind];
        // Two failures "a: x" and "a: y" of seed 7 count as one seed for kind a.
        if (seeds.isEmpty() || seeds.last() != seed)
            seeds << seed;
    }
    if (new_kind)
        m_shown << failures.join('\n') + '\n' + record();
}

QString SeedTally::report(quint32 seeds) const
{
    if (m_kinds.isEmpty())
        return QString();
    for (const QString &account : m_shown)
        qInfo().noquote() << account;
    QStringList lines;
    for (auto it = m_kinds.begin(); it != m_kinds.end(); ++it)
        lines << QStringLiteral("%1: %2 of %3 seeds, first %4")
                     .arg(it.key())
                     .arg(it.value().size())
                     .arg(seeds)
                     .arg(it.value().first());
    return lines.join('\n');
}

namespace {
QtMessageHandler g_previous = nullptr;
}

QuietDebug::QuietDebug()
{
    g_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type != QtDebugMsg)
            g_previous(type, context, text);
    });
}

QuietDebug::~QuietDebug() { qInstallMessageHandler(g_previous); }
