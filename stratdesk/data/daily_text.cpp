#include "daily_text.h"

#include "app_dir.h"
#include "step_clock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTextStream>

QString history_txt_path(const QString &folder, const QString &date)
{
    return app_path(folder) + QLatin1Char('/') + date + QStringLiteral(".txt");
}

void append_history_txt(const QString &line, const QString &folder)
{
    const QString date = step_clock()->now().toString(QStringLiteral("yyyyMMdd"));
    const QString dir = app_path(folder);
    if (!QDir(dir).exists())
        QDir().mkdir(dir);

    QFile file(history_txt_path(folder, date));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Text)) {
        qWarning().noquote() << "append_history_txt() can't open" << file.fileName() << "-" << file.errorString();
        return;
    }
    QTextStream out(&file);
    out.setCodec("GBK");  // the program's local 8-bit text
    out.seek(file.size());
    out << line << "\n";
    out.flush();
    file.close();
}
