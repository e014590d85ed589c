/*
 * Turns a MIME message held in memory into one page and its resources. read_mht splits off the top
 * headers, then either treats the message as a single part or cuts the multipart body at its
 * boundary; each piece goes through parse_part and add_part. add_part undoes the transfer
 * encoding, takes the first text/html part as the page and files the others by id and location.
 * The caller's document is reset first, so a format error leaves it empty, while a message without
 * HTML may still leave resources in it.
 */
#include "mht_reader.h"

#include <QFile>
#include <QList>
#include <QTextCodec>

namespace {

struct MimePart {
    QHash<QByteArray, QByteArray> headers;  // lower-case name -> value (unfolded)
    QByteArray body;
};

// Splits header lines from the body at the first empty line; unfolds continuation lines.
void parse_part(const QByteArray &raw, MimePart *part)
{
    int pos = 0;
    QByteArray last;
    // A last line without a newline sets end to raw.size() and pos to one past it, so the body is
    // cut only after pos has been tested.
    while (pos < raw.size()) {
        int end = raw.indexOf('\n', pos);
        if (end < 0)
            end = raw.size();
        QByteArray line = raw.mid(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = end + 1;
        if (line.isEmpty())
            break;
        // A continuation needs an earlier header to extend; its indent shrinks to one space, so
        // "a;" followed by an indented "b=1" becomes "a; b=1".
        if ((line.startsWith(' ') || line.startsWith('\t')) && !last.isEmpty()) {
            part->headers[last] += ' ' + line.trimmed();
            continue;
        }
        // A line with no colon, or with nothing before it, is skipped and does not end the
        // headers.
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        last = line.left(colon).trimmed().toLower();
        // A repeated header replaces the earlier value.
        part->headers[last] = line.mid(colon + 1).trimmed();
    }
    part->body = pos < raw.size() ? raw.mid(pos) : QByteArray();
}

// Value of a parameter of a header ("boundary", "charset"), quotes removed.
QByteArray header_param(const QByteArray &value, const QByteArray &name)
{
    const QList<QByteArray> items = value.split(';');
    // Item 0 is the main value, so parameters start at 1.
    for (int i = 1; i < items.size(); ++i) {
        const QByteArray item = items[i].trimmed();
        // Only the first "=" separates name and value: boundary="a=b" yields a=b.
        const int eq = item.indexOf('=');
        if (eq <= 0 || item.left(eq).trimmed().toLower() != name)
            continue;
        QByteArray v = item.mid(eq + 1).trimmed();
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return QByteArray();
}

QByteArray media_type(const QByteArray &content_type)
{
    return content_type.split(';').value(0).trimmed().toLower();
}

QString decode_text(const QByteArray &bytes, const QByteArray &charset)
{
    // An unknown charset name gives a null codec, the same as no name. The HTML's own declaration
    // then decides, with UTF-8 as the default, so codec is set before it is used.
    QTextCodec *codec = charset.isEmpty() ? nullptr : QTextCodec::codecForName(charset);
    if (!codec)
        codec = QTextCodec::codecForHtml(bytes, QTextCodec::codecForName("UTF-8"));
    return codec->toUnicode(bytes);
}

void add_part(const MimePart &part, MhtDocument *doc, bool *have_html)
{
    const QByteArray type = part.headers.value("content-type", "text/plain");
    const QByteArray body = decode_transfer(part.body, part.headers.value("content-transfer-encoding"));
    const QByteArray location = part.headers.value("content-location");
    // Only the first HTML part becomes the page; a later one falls through and is filed like an
    // image.
    if (!*have_html && media_type(type) == "text/html") {
        doc->html = decode_text(body, header_param(type, "charset"));
        doc->location = QString::fromUtf8(location);
        *have_html = true;
        return;
    }
    // The angle brackets are dropped so that the key equals the reference in the page: <img1> is
    // stored as cid:img1.
    QByteArray id = part.headers.value("content-id").trimmed();
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.mid(1, id.size() - 2);
    if (!id.isEmpty()) {
        const QString key = QStringLiteral("cid:") + QString::fromUtf8(id);
        doc->resources.insert(key, body);
        doc->types.insert(key, media_type(type));
    }
    // A part with both an id and a location is stored under both keys; one with neither is
    // dropped. An equal key from a later part replaces the earlier entry.
    if (!location.isEmpty()) {
        doc->resources.insert(QString::fromUtf8(location), body);
        doc->types.insert(QString::fromUtf8(location), media_type(type));
    }
}

}  // namespace

QByteArray decode_quoted_printable(const QByteArray &in)
{
    QByteArray out;
    // Decoding never lengthens the data, so the input size is enough.
    out.reserve(in.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (int i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '=') {
            out += c;
            continue;
        }
        // Soft line break: "=" at the end of a line.
        if (i + 1 < in.size() && in[i + 1] == '\n') {
            i += 1;
            continue;
        }
        if (i + 2 < in.size() && in[i + 1] == '\r' && in[i + 2] == '\n') {
            i += 2;
            continue;
        }
        // Both digits must exist and be hex: "=3D" gives 3 * 16 + 13 = 61, which is "=". The
        // loop's own step passes the "=", hence only 2 is added here.
        if (i + 2 < in.size()) {
            const int hi = hex(in[i + 1]), lo = hex(in[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += c;  // a stray "=" stays as it is
    }
    return out;
}

// Any encoding other than these two, a missing one included, returns the body unchanged.
QByteArray decode_transfer(const QByteArray &body, const QByteArray &encoding)
{
    const QByteArray e = encoding.trimmed().toLower();
    if (e == "base64")
        return QByteArray::fromBase64(body);
    if (e == "quoted-printable")
        return decode_quoted_printable(body);
    return body;
}

int read_mht(const QByteArray &data, MhtDocument *doc)
{
    *doc = MhtDocument();
    MimePart top;
    parse_part(data, &top);
    if (top.headers.isEmpty())
        return MHT_ERR_FORMAT;
    const QByteArray type = top.headers.value("content-type", "text/plain");
    bool have_html = false;
    if (!media_type(type).startsWith("multipart/")) {
        add_part(top, doc, &have_html);
        return have_html ? MHT_OK : MHT_ERR_NO_HTML;
    }
    const QByteArray boundary = header_param(type, "boundary");
    if (boundary.isEmpty())
        return MHT_ERR_FORMAT;

    const QByteArray delim = "--" + boundary;
    // Text before the first delimiter belongs to no part and is passed over.
    int pos = top.body.indexOf(delim);
    while (pos >= 0) {
        int start = pos + delim.size();
        if (top.body.mid(start, 2) == "--")
            break;  // closing delimiter
        // The rest of the delimiter line is skipped; without a line end no part can follow.
        const int eol = top.body.indexOf('\n', start);
        if (eol < 0)
            break;
        start = eol + 1;
        int next = top.body.indexOf(delim, start);
        const bool last = next < 0;
        // Without a further delimiter the part runs to the end of the body, and next, being -1,
        // ends the loop below.
        int end = last ? top.body.size() : next;
        // The line break before a delimiter belongs to the delimiter.
        if (end > start && top.body[end - 1] == '\n')
            --end;
        if (end > start && top.body[end - 1] == '\r')
            --end;
        MimePart part;
        parse_part(top.body.mid(start, end - start), &part);
        add_part(part, doc, &have_html);
        pos = next;
    }
    return have_html ? MHT_OK : MHT_ERR_NO_HTML;
}

int read_mht_file(const QString &path, MhtDocument *doc)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *doc = MhtDocument();
        return MHT_ERR_READ;
    }
    return read_mht(f.readAll(), doc);
}
