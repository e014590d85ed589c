// Putting the checked files of an update package in place, all or nothing.
#pragma once
#include <QString>
#include <QStringList>

// Copies every name from source_dir to target_dir. Each new file is first written to a
// temporary beside its target; only when all are written is each target moved aside and the
// temporary renamed over it. When any step fails, the targets already replaced are put back,
// so target_dir ends as it was. Returns the name that failed, empty on success.
QString install_files(const QString &source_dir, const QString &target_dir, const QStringList &names);
