// A small reader of MHTML files (MIME multipart/related, as saved help pages are): the HTML part
// decoded to text, and the other parts (images) by their Content-ID and Content-Location.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

struct MhtDocument {
    QString html;                          // the HTML part, decoded from its charset
    QString location;                      // Content-Location of the HTML part, if any
    QHash<QString, QByteArray> resources;  // "cid:<id>" and Content-Location -> decoded bytes
    QHash<QString, QByteArray> types;      // same keys -> content type ("image/png")
};

enum MhtResult : int {
    MHT_OK = 0,
    MHT_ERR_READ = -1,      // the file cannot be read
    MHT_ERR_FORMAT = -2,    // no MIME header, or a multipart without its boundary
    MHT_ERR_NO_HTML = -3,   // no text/html part
};

int read_mht(const QByteArray &data, MhtDocument *doc);
int read_mht_file(const QString &path, MhtDocument *doc);

// Content transfer decodings (exposed for tests).
QByteArray decode_quoted_printable(const QByteArray &in);
QByteArray decode_transfer(const QByteArray &body, const QByteArray &encoding);
