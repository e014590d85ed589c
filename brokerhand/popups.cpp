#include "popups.h"

#include "answer_words.h"
#include "table_readers.h"
#include "texts.h"
#include "window_search.h"

#include "fixed_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr int kDialogGone = 200;   // for a pop-up to go once answered, before it is closed

// A window's text as GetWindowTextA or GetClassNameA gives it, at most 255 bytes.
QByteArray text_of(HWND window, int (*get)(HWND, char *, int))
{
    char text[256] = {};
    get(window, text, sizeof text);
    return text;
}

QString caption_of(HWND window) { return from_gbk(text_of(window, GetWindowTextA)); }
QString class_of(HWND window) { return QString::fromLatin1(text_of(window, GetClassNameA)); }

// A list view inside a pop-up (a confirmation that lists the order) as "column：cell" lines.
void read_list(HWND list_view, QStringList *lines)
{
    const auto t = std::make_unique<TableRecord>();
    for (int r = 0, ok = ReadListView(list_view, t.get()) == 0; ok && r < 1500 && t->rows[r][0][0]; ++r)
        for (int c = 0; c < 16; ++c)
            if (t->header[c][0] && t->rows[r][c][0])
                *lines << from_gbk_field(t->header[c]) + QString::fromUtf8("：") + from_gbk_field(t->rows[r][c]);
}

struct Reader {
    DWORD pid;
    Popup *popup;
    QList<HWND> *buttons;
};

BOOL read_child(HWND hwnd, LPARAM lparam)
{
    const Reader *r = reinterpret_cast<const Reader *>(lparam);
    if (window_pid(hwnd) != r->pid)
        return 1;
    const QString cls = class_of(hwnd);
    if (cls == QLatin1String("Button")) {
        r->popup->buttons << button_caption(caption_of(hwnd));
        if (r->buttons)
            *r->buttons << hwnd;
    } else if (cls == QLatin1String(texts().list_view) && !r->buttons) {   // not when only its buttons are sought
        read_list(hwnd, &r->popup->lines);
    } else if (cls == QLatin1String("Static") || cls == QLatin1String("Edit") ||
               cls.startsWith(QLatin1String("RichEdit"), Qt::CaseInsensitive)) {
        // an edit's words are its contents, which WM_GETTEXT reads, not its caption
        static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
        char text[4096] = {};
        SendMessageA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        text[sizeof text - 1] = 0;
        for (const QString &line : from_gbk(text).split(breaks, Qt::SkipEmptyParts))
            if (!line.trimmed().isEmpty())
                r->popup->lines << line.trimmed();
    }
    return 1;
}

bool gone_within(HWND window, int ms)
{
    for (int waited = 0; waited < ms && IsWindow(window); ++waited)
        Sleep(1);
    return !IsWindow(window);
}

// Clicks the pop-up's button of that caption without accelerator ("否" finds "否(&N)") once;
// whether it has one.
bool click_button(HWND popup, const QString &caption, DWORD pid)
{
    QList<HWND> buttons;
    const int at = read_popup(popup, pid, &buttons).buttons.indexOf(button_caption(caption));
    if (at >= 0)
        mouse_click(buttons[at]);
    return at >= 0;
}

// Clicks the first of the captions the pop-up has a button for and waits for it to go; closes it
// when it has none of them or stays. Whether it went.
bool answer(HWND popup, DWORD pid, std::initializer_list<const char *> captions)
{
    for (const char *caption : captions)
        if (click_button(popup, QString::fromUtf8(caption), pid)) {
            if (gone_within(popup, kDialogGone))
                return true;
            break;
        }
    close_dialog(popup);
    return gone_within(popup, 1);
}

} // namespace

// Clicks the dialog's button of that caption once: 0, or -1 when it has none.
static int ClickConfirmButton(HWND dialog, const QString &caption, DWORD pid)
{
    // once: a confirmation that closes late must not take a second click for a second order
    if (click_button(dialog, caption, pid))
        return 0;
    diag("brokerhand::ClickConfirmButton no button %s\n", caption.toUtf8().constData());
    return -1;
}

bool is_popup(HWND window) { return class_of(window) == QLatin1String(texts().dialog); }

std::vector<HWND> popups_of(DWORD pid, HWND main)
{
    std::vector<HWND> found;
    if (!pid)
        return found;
    const std::vector<HWND> top = top_windows_in_order(pid);   // topmost first
    std::copy_if(top.rbegin(), top.rend(), std::back_inserter(found), [main](HWND h) { return h != main && is_popup(h); });
    return found;
}

Popup read_popup(HWND popup, DWORD pid, QList<HWND> *buttons)
{
    Popup p{caption_of(popup), {}, {}};
    Reader r{pid, &p, buttons};
    EnumChildWindows(popup, read_child, reinterpret_cast<LPARAM>(&r));
    return p;
}

bool act_on(HWND popup, DWORD pid, Act act, Path path, Side side)
{
    switch (act) {
    case Act::Confirm: {
        // a button may be laid out a few ms after its dialog shows
        const QString ok = QString::fromUtf8("确认"), own = QString::fromUtf8(side == Side::Buy ? "买入确认" : "卖出确认");
        const QStringList tries = path == Path::Wenhua ? QStringList{QString::fromUtf8("确定")} : QStringList{ok, own, ok, own};
        for (const QString &caption : tries) {
            Sleep(2);
            if (ClickConfirmButton(popup, caption, pid) == 0)
                return true;
        }
        diag("brokerhand::act_on no button of the confirmation could be clicked\n");
        return false;
    }
    case Act::Cancel: return answer(popup, pid, {"取消"});
    case Act::No: return answer(popup, pid, {"否", "取消"});
    case Act::Close: return answer(popup, pid, {});
    case Act::None:
    case Act::Leave: break;
    }
    return !IsWindow(popup);
}
