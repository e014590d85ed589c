/*
 * Creates the windows of the simulated terminals on the winsim desktop and turns the desktop's
 * message log into readable lines. A window gets its caption as GBK and a procedure that decides
 * what it answers; buttons and list views bring their own. A list view and its header share one
 * data block, which set() replaces and their procedures read when a query arrives. The log
 * functions pick out the entries of one process and keep their order.
 */
#include "sim_widgets.h"

#include <cstring>

using namespace winsim;

void sim_after(DWORD pid, int delay_ms, std::function<void()> fn)
{
    // An immediate fn runs on the caller's stack before sim_after returns, so the caller's state
    // must be in order before the call.
    if (delay_ms <= 0)
        fn();
    else
        desktop().schedule(pid, delay_ms, std::move(fn));
}

HWND sim_window(DWORD pid, HWND parent, const char *cls, const QString &caption, const QString &name, WndProc proc)
{
    WindowSpec spec;
    spec.pid = pid;
    spec.parent = parent;
    spec.cls = cls;
    spec.text = to_gbk(caption);
    spec.name = name;
    spec.proc = std::move(proc);
    return desktop().create_window(spec);
}

HWND sim_edit(DWORD pid, HWND parent, const char *cls, const QString &caption, const QString &shown,
              const QString &name, WndProc proc)
{
    WindowSpec spec;
    spec.pid = pid;
    spec.parent = parent;
    spec.cls = cls;
    spec.text = to_gbk(caption);
    spec.name = name;
    // The caption in spec.text and the shown text are kept apart, so set_text below fills the box
    // without renaming it.
    spec.own_text = true;
    spec.proc = std::move(proc);
    HWND h = desktop().create_window(spec);
    desktop().set_text(h, to_gbk(shown));
    return h;
}

HWND sim_button(DWORD pid, HWND parent, const QString &caption, const QString &name, std::function<void()> on_click)
{
    // The flag is held by a shared pointer because copies of the procedure must see the same
    // press.
    auto pressed = std::make_shared<bool>(false);
    return sim_window(pid, parent, "Button", caption, name, [pressed, on_click](HWND h, UINT msg, WPARAM w, LPARAM l) {
        if (msg == WM_LBUTTONDOWN)
            *pressed = true;
        // A release without an earlier press is no click. The flag is cleared before on_click, so
        // a second release arriving while it runs does not click again.
        if ((msg == WM_LBUTTONUP && *pressed) || msg == BM_CLICK) {
            *pressed = false;
            on_click();
            return LRESULT(0);
        }
        return DefWindowProcA(h, msg, w, l);
    });
}

SimListView::SimListView(DWORD pid, HWND parent, const QString &caption, const QString &name)
    : m_pid(pid), m_data(std::make_shared<Data>())
{
    // The procedures capture the data block rather than this, so they stay valid when the
    // SimListView object is copied or destroyed.
    auto data = m_data;
    m_hwnd = sim_window(pid, parent, "SysListView32", caption, name);
    m_header = sim_window(pid, m_hwnd, "SysHeader32", QString(), name + ".header",
                          [data, pid](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                              if (msg == HDM_GETITEMCOUNT)
                                  return data->header.size();
                              if (msg != HDM_GETITEMA)
                                  return DefWindowProcA(h, msg, w, l);
                              HDITEM32 item;
                              if (int(w) >= data->header.size()
                                  || !desktop().own_read(pid, uint32_t(l), &item, sizeof item))
                                  return 0;
                              if ((item.mask & HDI_TEXT) && item.cchTextMax > 0) {
                                  // cchTextMax counts the terminating zero: with 5, at most 4
                                  // bytes of text are written, then the zero.
                                  QByteArray text = data->header[int(w)].left(item.cchTextMax - 1);
                                  text.append('\0');
                                  if (!desktop().own_write(pid, item.pszText, text.constData(), size_t(text.size())))
                                      return 0;
                              }
                              return 1;
                          });
    // The list's procedure is set only now because it must hand out the header's handle, and the
    // header needed the list as its parent first.
    HWND header = m_header;
    desktop().set_proc(m_hwnd, [data, pid, header](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == LVM_GETHEADER)
            return LRESULT(header);
        if (msg == LVM_GETITEMCOUNT)
            return data->rows.size();
        if (msg != LVM_GETITEMTEXTA)
            return DefWindowProcA(h, msg, w, l);
        LVITEM32 item;
        if (!desktop().own_read(pid, uint32_t(l), &item, sizeof item) || item.cchTextMax <= 0)
            return 0;
        // A row or column out of range leaves the text empty: a lone zero byte is written and the
        // length returned is 0.
        QByteArray text;
        if (int(w) < data->rows.size() && item.iSubItem >= 0 && item.iSubItem < data->rows[int(w)].size())
            text = data->rows[int(w)][item.iSubItem];
        text = text.left(item.cchTextMax - 1);
        // Taken before the terminator is added: "10.50" returns 5 although 6 bytes are written.
        const int len = text.size();
        text.append('\0');
        if (!desktop().own_write(pid, item.pszText, text.constData(), size_t(text.size())))
            return 0;
        return len;
    });
}

void SimListView::set(const QList<QByteArray> &header, const QList<QList<QByteArray>> &rows)
{
    // The mutex is recursive, so code already inside sim_locked may call set().
    std::lock_guard<std::recursive_mutex> g(desktop().mutex());
    m_data->header = header;
    m_data->rows = rows;
}

static bool is_read(UINT msg)
{
    // The range takes in the list-view messages from 0x1000 and the header messages from 0x1200.
    return msg == WM_GETTEXT || (msg >= 0x1000 && msg < 0x1300);
}

static QString describe(const LogEntry &e)
{
    QString what;
    switch (e.msg) {
    case WM_SETTEXT: what = "SETTEXT " + from_gbk(e.text); break;
    case WM_GETTEXT: what = "GETTEXT"; break;
    case WM_CLOSE: what = "CLOSE"; break;
    case WM_CHAR:
        // Printable ASCII is quoted, the rest is numbered: 0x41 gives CHAR 'A', a carriage return
        // gives CHAR #13.
        what = e.wparam >= 0x20 && e.wparam < 0x7F ? QString("CHAR '%1'").arg(QChar(char(e.wparam)))
                                                   : QString("CHAR #%1").arg(e.wparam);
        break;
    case WM_KEYDOWN: what = QString("KEYDOWN #%1").arg(e.wparam); break;
    case WM_LBUTTONDOWN: what = "LDOWN"; break;
    case WM_LBUTTONUP: what = "LUP"; break;
    case BM_CLICK: what = "CLICK"; break;
    case MSG_FOREGROUND: what = "FOREGROUND"; break;
    default: what = QString("MSG 0x%1").arg(e.msg, 0, 16);
    }
    return e.name + " " + what;
}

QStringList sim_messages(DWORD pid, bool reads)
{
    QStringList out;
    for (const LogEntry &e : desktop().log())
        if (e.pid == pid && (reads || !is_read(e.msg)))
            out << describe(e);
    return out;
}

// Reads are not filtered out here, so the entries line up with sim_messages(pid, true), not with
// its default form.
QList<int> sim_message_threads(DWORD pid)
{
    QList<int> out;
    for (const LogEntry &e : desktop().log())
        if (e.pid == pid)
            out << e.thread;
    return out;
}
