// Posting a message to the announcement (公告信息) or news (资讯信息) list.
#pragma once
#include <QString>

enum class GonggaoKind { Announcement, News };

struct GonggaoPostOutcome {
    int rc = 0;              // gateway result; 0 also when nothing was sent (see message)
    int status = 0;          // status of the answer when the request succeeded
    QString message;         // warning to show; empty for none
    bool hide_input = false; // the input area closes
};

// Encodes the text in GBK, checks its length and the connection, sends the post request with
// the logged-in user and reads the answer's status. Blocks for the request (GUI thread).
GonggaoPostOutcome post_gonggao(GonggaoKind kind, const QString &text);
