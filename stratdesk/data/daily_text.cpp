/*
 * Appends one line to the log file of the current day, opening and closing the file within each
 * call. The file name is built from the step clock's date, so the first line after midnight starts
 * a new file.
 */
#include "daily_text.h"

#include "app_dir.h"
#include "fixed_text.h"
#include "step_clock.h"

#include <QDebug>
#include <QDir>
#include <QFile>

QString history_txt_path(const QString &folder, const QString &date)
{
    return app_path(folder) + QLatin1Char('/') + date + QStringLiteral(".txt");
}

bool append_history_txt(const QString &line, const QString &folder, QString *why)
{
    const QString date = step_clock()->now().toString(QStringLiteral("yyyyMMdd"));
    const QString dir = app_path(folder);
    if (!QDir(dir).exists())
        QDir().mkdir(dir);

    QFile file(history_txt_path(folder, date));
    // Names the stage reached, so the warning tells a failed open from a short write or a failed
    // flush.
    const char *step = "open";
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    if (written) {
        // the program's local 8-bit text
        const QByteArray bytes = to_gbk(line + QLatin1Char('\n'));
        step = "write";
        written = file.write(bytes) == bytes.size();
        // a full disk shows only when the buffer goes out
        if (written) {
            step = "flush";
            written = file.flush();
        }
    }
    if (written)
        return true;
    qWarning().noquote() << "append_history_txt() can't" << step << file.fileName() << "-" << file.errorString();
    if (why)
        *why = file.fileName() + QLatin1Char(':') + file.errorString();
    return false;
}
