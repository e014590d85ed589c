/*
 * Builds a fake TDX terminal from simulated desktop windows and answers what a caller types and
 * clicks in it. A code typed into a panel reaches code_changed, which lets the terminal put in its
 * own price. The order button reaches order_clicked, which records a press; timers then carry that
 * press by its index through an optional question to answer_press, and on to a confirmation or a
 * notice. Accepted orders end in take_order. The handlers share one State, where busy and the open
 * dialogs decide whether a new press counts.
 */
#include "sim_tdx.h"

#include <QLocale>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

using namespace winsim;

struct SimTdx::State : SimBook<TdxConfig, Order> {
    bool code_complete[2] = {false, false};  // [buy]
    // Set when a code becomes whole under late_price and cleared by the first price typed after
    // it.
    bool late_armed[2] = {false, false};
    HWND confirm = nullptr;
    int confirm_press = -1;   // index of the press the open confirmation asks about
    HWND notice = nullptr;
    HWND reminder = nullptr;
    HWND question = nullptr;
    HWND export_dialog = nullptr;
    int exports = 0;
};

// Fills in the defaults first, because the main window and the export path are made from them, and
// holds the desktop mutex until the whole window tree stands.
SimTdx::SimTdx(const TdxConfig &config) : m_cfg(config), m_state(std::make_shared<State>())
{
    std::lock_guard<std::recursive_mutex> g(desktop().mutex());
    if (m_cfg.caption.isEmpty())
        m_cfg.caption = m_cfg.simulated ? QStringLiteral("通达信模拟交易终端 V7.0") : QStringLiteral("通达信网上交易V6.51");
    if (m_cfg.export_dir.isEmpty())
        m_cfg.export_dir = QDir::tempPath();
    // isNull and not isEmpty: a path set to "" on purpose stays empty, and export_confirmed then
    // writes no file. An unset path with export_dir /tmp becomes /tmp/zjgf1214.txt.
    if (m_cfg.export_path.isNull())
        m_cfg.export_path = m_cfg.export_dir + "/zjgf1214.txt";
    m_pid = desktop().create_process("tdx");
    m_editor_pid = desktop().create_process("notepad");
    State &s = *m_state;

    m_main = sim_window(m_pid, nullptr, m_cfg.main_class.constData(), m_cfg.caption, "tdx");
    HWND view = sim_window(m_pid, m_main, "AfxFrameOrView42s", QString(), "view");
    // An untitled dialog without order buttons, which the panel matchers pass over.
    HWND toolbar = sim_window(m_pid, view, "#32770", QString(), "toolbar");
    sim_window(m_pid, toolbar, "Button", QStringLiteral("刷新"), "toolbar.refresh");
    if (m_cfg.buy_panel)
        build_order_panel(view, true);
    if (m_cfg.sell_panel)
        build_order_panel(view, false);
    if (m_cfg.positions_panel) {
        HWND pos = sim_window(m_pid, view, "#32770", QString(), "pos");
        // The variants differ in this child, a money line or a cost button; either is shown or
        // hidden together with its page.
        HWND inner = m_cfg.simulated
                         ? sim_window(m_pid, pos, "Static", QStringLiteral("币种 人民币: 余额 100000.00"), "pos.money")
                         : sim_window(m_pid, pos, "Button", QStringLiteral("摊薄成本"), "pos.cost");
        desktop().set_visible(inner, m_cfg.positions_visible);
        desktop().set_visible(pos, m_cfg.positions_visible);
        s.named["pos"] = pos;
        s.named["pos.export"] = sim_button(m_pid, pos, QStringLiteral("输 出"), "pos.export", [this] { export_clicked(); });
        m_list.reset(new SimListView(m_pid, pos, "List1", "pos.list"));
    }
}

// Ends both processes, since the editor window opened by an export belongs to the second one.
SimTdx::~SimTdx()
{
    desktop().end_process(m_pid);
    desktop().end_process(m_editor_pid);
}

// Follows the variant alone, not a caption set in the settings. The default captions begin with
// it: 通达信网上交易 against 通达信网上交易V6.51.
QByteArray SimTdx::title() const
{
    return to_gbk(m_cfg.simulated ? QStringLiteral("通达信模拟交易终端") : QStringLiteral("通达信网上交易"));
}

HWND SimTdx::window(const QString &name) const { return sim_locked([&] { return m_state->named.value(name); }); }

QList<SimTdx::Order> SimTdx::orders() const { return sim_locked([&] { return m_state->orders; }); }

QList<SimTdx::Press> SimTdx::presses() const { return sim_locked([&] { return m_state->presses; }); }

void SimTdx::set_call(int call) { sim_locked([&] { m_state->call = call; }); }

// Keeps the caption and export path worked out at construction, which a fresh config would
// otherwise blank. Windows are not rebuilt, so settings that only shape the panels have no effect
// here.
void SimTdx::set_config(const TdxConfig &config)
{
    sim_locked([&] {
        const QString caption = m_cfg.caption, export_path = m_cfg.export_path;
        m_cfg = config;
        m_cfg.caption = caption;
        m_cfg.export_path = export_path;
    });
}

int SimTdx::exports() const { return sim_locked([&] { return m_state->exports; }); }

QString SimTdx::export_path() const { return m_cfg.export_path; }

// Registers the controls under side and role, as in "buy.price", which is how the other methods
// find them again. Edit boxes follow the order of box_names: with edit_boxes at 2 the panel has
// box1 and price but no amount.
HWND SimTdx::build_order_panel(HWND parent, bool buy)
{
    State &s = *m_state;
    const QString p = buy ? "buy" : "sell";
    HWND panel = sim_window(m_pid, parent, "#32770", QString(), p);
    s.named[p] = panel;
    sim_window(m_pid, panel, "Static", QStringLiteral("证券代码"), p + ".label");
    if (m_cfg.code_box) {
        s.named[p + ".code"] = sim_edit(m_pid, panel, "AfxWnd42", QString(), QString(), p + ".code",
                                          [this, buy](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                                              // The code box keeps its text by hand: a character
                                              // is appended, a backspace drops the last byte, and
                                              // code_changed runs after either. Other messages,
                                              // WM_SETTEXT among them, do not count as typing a
                                              // code.
                                              if (msg != WM_CHAR)
                                                  return DefWindowProcA(h, msg, w, l);
                                              QByteArray text = desktop().text(h);
                                              if (w == VK_BACK)
                                                  text.chop(1);
                                              else
                                                  text.append(char(w));
                                              desktop().set_text(h, text);
                                              code_changed(buy);
                                              return 0;
                                          });
    }
    static const char *box_names[] = {"box1", "price", "box3", "box4", "amount"};
    for (int i = 0; i < m_cfg.edit_boxes && i < 5; ++i) {
        const QString name = p + "." + box_names[i];
        s.named[name] = sim_edit(m_pid, panel, "Edit", QString(), QString(), name,
                                   [this, buy, i](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                                       // The default handler goes first so that the new text is
                                       // stored before code_changed reads it.
                                       const LRESULT r = DefWindowProcA(h, msg, w, l);
                                       if (msg != WM_SETTEXT)
                                           return r;
                                       State &st = *m_state;
                                       if (i == 0 && !m_cfg.code_box)
                                           code_changed(buy);
                                       // An emptied box does not count as typed. With own_price
                                       // 10.50, sticky_price turns every typed 10.52 back into
                                       // 10.50; late_price does so for the first one after a whole
                                       // code, and a second 10.52 stays.
                                       const bool typed = l && *reinterpret_cast<const char *>(l);
                                       if (i == 1 && typed
                                           && (m_cfg.sticky_price || (m_cfg.late_price && st.late_armed[buy]))) {
                                           st.late_armed[buy] = false;
                                           desktop().schedule(m_pid, 0, [h, this] { desktop().set_text(h, to_gbk(m_cfg.own_price)); });
                                       }
                                       return r;
                                   });
    }
    s.named[p + ".order"] = sim_button(m_pid, panel, buy ? QStringLiteral("买入下单") : QStringLiteral("卖出下单"),
                                       p + ".order", [this, buy] { order_clicked(buy); });
    return panel;
}

// Acts at the step from an incomplete code to six bytes. Typing 600000 starts nothing for five
// characters and fires on the sixth; further calls while the code is whole return early, and any
// other length clears the flag so that the next whole code fires again.
void SimTdx::code_changed(bool buy)
{
    State &s = *m_state;
    const QString p = buy ? "buy" : "sell";
    HWND code = m_cfg.code_box ? s.named.value(p + ".code") : s.named.value(p + ".box1");
    // Measured before code_shown replaces the text, so the replacement may have any length without
    // changing this result.
    const bool complete = desktop().text(code).size() == 6;
    if (complete && !m_cfg.code_shown.isEmpty())
        desktop().set_text(code, to_gbk(m_cfg.code_shown));
    if (!complete || s.code_complete[buy]) {
        s.code_complete[buy] = complete;
        return;
    }
    s.code_complete[buy] = true;
    if (!m_cfg.reminder.isEmpty() && !desktop().exists(s.reminder)) {
        s.reminder = sim_window(m_pid, nullptr, "#32770", QStringLiteral("提示"), "reminder");
        sim_window(m_pid, s.reminder, "Static", m_cfg.reminder, "reminder.text");
    }
    HWND price = s.named.value(p + ".price");
    // late_price only arms here, and sticky_price is left to the edit handler. Otherwise the
    // terminal's own price arrives after price_delay_ms and replaces whatever was typed in the
    // meantime.
    if (m_cfg.late_price) {
        s.late_armed[buy] = true;
    } else if (!m_cfg.sticky_price && price) {
        desktop().schedule(m_pid, m_cfg.price_delay_ms, [price, this] { desktop().set_text(price, to_gbk(m_cfg.own_price)); });
    }
}

// Reads the order off the panel as it stands, records it as a press and starts the answer. A
// dropped click leaves no entry in presses().
void SimTdx::order_clicked(bool buy)
{
    State &s = *m_state;
    // a modal dialog is open, or the last press is still being answered
    if (desktop().exists(s.confirm) || (m_cfg.notice_modal && desktop().exists(s.notice))
        || desktop().exists(s.reminder) || desktop().exists(s.question) || (s.busy && !m_cfg.queue_presses))
        return;
    const QString p = buy ? "buy" : "sell";
    HWND code = m_cfg.code_box ? s.named.value(p + ".code") : s.named.value(p + ".box1");
    const Order order = {p, from_gbk(desktop().text(code)), from_gbk(desktop().text(s.named.value(p + ".price"))),
                         from_gbk(desktop().text(s.named.value(p + ".amount")))};
    if (order.code.isEmpty() || order.amount.isEmpty())
        return;   // nothing to send
    // Timers capture this index in place of a reference, because the list may grow before they
    // fire. The answer reads its settings from press.cfg, so a later set_config does not reach a
    // press already made.
    const int index = s.add_press(order, m_cfg);
    // The aside is not kept in State, so it blocks no press, and it opens even with no_confirm.
    if (!m_cfg.aside.isEmpty()) {
        const QString aside = m_cfg.aside;
        sim_after(m_pid, m_cfg.aside_ms, [this, aside] {
            HWND dlg = sim_window(m_pid, nullptr, "#32770", QStringLiteral("提示"), "aside");
            sim_window(m_pid, dlg, "Static", aside, "aside.text");
        });
    }
    // The press stays recorded without an answer, and busy is left alone so that the next click
    // counts too.
    if (m_cfg.no_confirm)
        return;
    // busy from the press until a window answers it, or until it was taken silently
    s.busy = true;
    if (!m_cfg.question.isEmpty()) {
        sim_after(m_pid, m_cfg.answer_delay_ms, [this, index] { ask(index); });
        return;
    }
    sim_after(m_pid, m_cfg.answer_delay_ms, [this, index] { answer_press(index); });
}

// Puts a question before the answer. The window swallows WM_CLOSE, so one of its buttons has to be
// used. busy stays set meanwhile: 是 goes on to answer_press, while 否 clears it and leaves the
// press neither taken nor marked as cancelled.
void SimTdx::ask(int index)
{
    State &s = *m_state;
    Press &press = s.presses[index];
    s.question = sim_window(m_pid, nullptr, "#32770", QStringLiteral("提示"), "question",
                            [](HWND h, UINT msg, WPARAM w, LPARAM l) {
                                return msg == WM_CLOSE ? LRESULT(0) : DefWindowProcA(h, msg, w, l);
                            });
    sim_window(m_pid, s.question, "Static", press.answer(press.cfg.question), "question.text");
    HWND dlg = s.question;
    sim_button(m_pid, dlg, QStringLiteral("是"), "question.yes", [this, dlg, index] {
        desktop().destroy_window(dlg);
        answer_press(index);
    });
    sim_button(m_pid, dlg, QStringLiteral("否"), "question.no", [this, dlg] {
        desktop().destroy_window(dlg);
        m_state->busy = false;
    });
}

// Picks the outcome of a press in a fixed order: taken at once, refused, or put to a confirmation,
// so order_without_confirmation wins over refuse. This refusal opens at once; notice_delay_ms
// applies to notices that go through notice_later.
void SimTdx::answer_press(int index)
{
    State &s = *m_state;
    const Press &press = s.presses[index];
    const TdxConfig &cfg = press.cfg;
    const bool buy = press.order.side == "buy";
    const QString p = press.order.side;
    if (cfg.order_without_confirmation) {
        take_order(index);
        return;
    }
    if (cfg.refuse) {
        open_notice(index, QStringLiteral("委托失败"));
        return;
    }
    const QString caption = buy ? QStringLiteral("买入交易确认") : QStringLiteral("卖出交易确认");
    // From here the open confirmation itself blocks further presses, so closing it needs no flag
    // reset.
    s.busy = false;
    s.confirm = sim_window(m_pid, nullptr, "#32770", caption, p + ".confirm");
    s.confirm_press = index;
    if (cfg.confirm_shows_order) {
        // An override changes only what is shown; the press keeps the typed values until
        // confirm_clicked.
        const QString price = cfg.confirm_shows_price.isEmpty() ? press.order.price : cfg.confirm_shows_price;
        const QString amount = cfg.confirm_shows_amount.isEmpty() ? press.order.amount : cfg.confirm_shows_amount;
        const bool header = cfg.confirm_layout == CONFIRM_HEADER || cfg.confirm_layout == CONFIRM_HEADER_APART;
        const bool apart = cfg.confirm_layout == CONFIRM_LABEL_APART || cfg.confirm_layout == CONFIRM_HEADER_APART;
        if (header)
            sim_window(m_pid, s.confirm, "Static", QStringLiteral("请核对证券代码、委托价格、委托数量后确认"),
                       p + ".confirm.header");
        if (cfg.confirm_layout == CONFIRM_MORE_FIELDS) {
            sim_window(m_pid, s.confirm, "Static", QStringLiteral("可用数量：2000"), p + ".confirm.available");
            sim_window(m_pid, s.confirm, "Static", QStringLiteral("最新价格：10.50"), p + ".confirm.latest");
        }
        // Two layouts group thousands, 1500 becoming 1,500. Text that is no whole number comes out
        // as 0, because toLongLong fails on it.
        const QString shown_amount = cfg.confirm_layout == CONFIRM_MORE_FIELDS || cfg.confirm_layout == CONFIRM_LABELLED_SENTENCE
                                         ? QLocale(QLocale::English).toString(amount.toLongLong())
                                         : amount;
        if (cfg.confirm_layout == CONFIRM_LIST_VIEW)
            SimListView(m_pid, s.confirm, QString(), p + ".confirm.list")
                .set({to_gbk("证券代码"), to_gbk("委托价格"), to_gbk("委托数量")},
                     {{press.order.code.toLatin1(), price.toLatin1(), amount.toLatin1()}});
        if (cfg.confirm_layout == CONFIRM_ONE_LINE)
            sim_window(m_pid, s.confirm, "Static",
                       QStringLiteral("确认%1 %2 %3股？").arg(buy ? QStringLiteral("买入") : QStringLiteral("卖出"),
                                                            press.order.code, amount),
                       p + ".confirm.line");
        if (cfg.confirm_layout == CONFIRM_LABELLED_SENTENCE)
            sim_window(m_pid, s.confirm, "Static",
                       QStringLiteral("证券代码：%1，委托价格：%2，委托数量：%3股，确认%4吗？")
                           .arg(press.order.code, price, shown_amount, buy ? QStringLiteral("买入") : QStringLiteral("卖出")),
                       p + ".confirm.line");
        const QString fields[][3] = {{QStringLiteral("证券代码："), press.order.code, "code"},
                                     {QStringLiteral("委托价格："), price, "price"},
                                     {QStringLiteral("委托数量："), shown_amount + QStringLiteral("股"), "amount"}};
        for (const auto &f : fields) {
            const QString name = p + ".confirm." + f[2];
            // These layouts have already shown the order above, so the loop ends on its first pass
            // and no field appears twice.
            if (cfg.confirm_layout == CONFIRM_ONE_LINE || cfg.confirm_layout == CONFIRM_LIST_VIEW ||
                cfg.confirm_layout == CONFIRM_LABELLED_SENTENCE)
                break;
            if (cfg.confirm_layout == CONFIRM_READONLY_EDITS) {
                sim_window(m_pid, s.confirm, "Static", f[0], name + ".label");
                sim_edit(m_pid, s.confirm, "Edit", QString(), f[1], name);
            } else if (apart) {
                sim_window(m_pid, s.confirm, "Static", f[0], name + ".label");
                sim_window(m_pid, s.confirm, "Static", f[1], name);
            } else {
                sim_window(m_pid, s.confirm, "Static", f[0] + f[1], name);
            }
        }
    } else {
        sim_window(m_pid, s.confirm, "Static", QStringLiteral("确认下此委托吗？"), p + ".confirm.text");
    }
    HWND dlg = s.confirm;
    // The confirm button can arrive later than the dialog, which may be cancelled in that gap,
    // hence the exists check before adding it. An empty caption gives a confirmation without this
    // button.
    if (!cfg.confirm_button.isEmpty())
        desktop().schedule(m_pid, cfg.confirm_button_ms, [this, dlg, buy, p, caption = cfg.confirm_button] {
            if (desktop().exists(dlg))
                sim_button(m_pid, dlg, caption, p + ".confirm.ok", [this, buy] { confirm_clicked(buy); });
        });
    // The call tag is read at the click, so cancelled_in names the call that dismissed the dialog,
    // not the one that pressed the order button.
    sim_button(m_pid, s.confirm, QStringLiteral("取消"), p + ".confirm.cancel", [this, dlg, index] {
        m_state->presses[index].cancelled_in = m_state->call;
        desktop().destroy_window(dlg);
    });
}

// Closes the dialog before acting on it, so a second click finds nothing to confirm.
void SimTdx::confirm_clicked(bool buy)
{
    State &s = *m_state;
    if (!desktop().exists(s.confirm))
        return;
    desktop().destroy_window(s.confirm);
    const int index = s.confirm_press;
    // A reference, because the loop below rewrites the order inside the press before take_order
    // copies it. Values are compared as numbers: an override of 10.5 leaves a typed 10.50 alone,
    // one of 10.60 replaces it.
    Press &press = s.presses[index];
    press.confirmed_in = s.call;
    // what the confirmation showed is what the terminal sends
    for (auto field : {std::make_pair(&press.order.price, press.cfg.confirm_shows_price),
                       std::make_pair(&press.order.amount, press.cfg.confirm_shows_amount)})
        if (!field.second.isEmpty() && field.second.toDouble() != field.first->toDouble())
            *field.first = field.second;
    // A refusal at this stage empties the boxes whatever keep_boxes says, and the order does not
    // enter the order list.
    if (press.cfg.refuse_confirmed) {
        clear_boxes(buy);
        notice_later(index, QStringLiteral("委托失败"));
        return;
    }
    take_order(index);
}

// Reached from confirm_clicked, where busy was already cleared by answer_press, or directly from
// answer_press with busy still set. In the second case the notice releases it on opening, or this
// method does if there is no notice.
void SimTdx::take_order(int index)
{
    State &s = *m_state;
    Press &press = s.presses[index];
    press.taken = true;
    s.orders << press.order;
    if (!press.cfg.keep_boxes)
        clear_boxes(press.order.side == "buy");
    if (press.cfg.notice_after_confirm)
        notice_later(index, QStringLiteral("委托已提交，合同号 %1"));
    else
        s.busy = false;
}

void SimTdx::clear_boxes(bool buy)
{
    State &s = *m_state;
    const QString p = buy ? "buy" : "sell";
    for (const char *n : {"code", "box1", "price", "box3", "box4", "amount"})
        if (HWND h = s.named.value(p + "." + n))
            desktop().set_text(h, QByteArray());
    // Left true, the flag would make a next code set whole in one WM_SETTEXT look already handled,
    // and no price would follow.
    s.code_complete[buy] = false;
}

void SimTdx::notice_later(int index, const QString &text)
{
    sim_after(m_pid, m_state->presses[index].cfg.notice_delay_ms, [this, index, text] { open_notice(index, text); });
}

void SimTdx::open_notice(int index, const QString &text)
{
    State &s = *m_state;
    Press &press = s.presses[index];
    // notice_text, when set, replaces the wording for refusals and accepted orders alike.
    const QString shown = press.answer(press.cfg.notice_text.isEmpty() ? text : press.cfg.notice_text);
    s.busy = false;
    s.notice = sim_window(m_pid, nullptr, "#32770", QStringLiteral("提示"), "notice");
    sim_window(m_pid, s.notice, "Static", QString(), "notice.icon");
    sim_window(m_pid, s.notice, "Static", shown, "notice.text");
    HWND dlg = s.notice;
    sim_button(m_pid, s.notice, QStringLiteral("确定"), "notice.ok", [dlg] { desktop().destroy_window(dlg); });
}

void SimTdx::export_clicked()
{
    State &s = *m_state;
    if (!m_cfg.export_dialog || desktop().exists(s.export_dialog))
        return;
    s.export_dialog = sim_window(m_pid, nullptr, "#32770", QStringLiteral("输出"), "export");
    sim_window(m_pid, s.export_dialog, "Static", QStringLiteral("输出到文件"), "export.label");
    s.named["export.path"] = sim_edit(m_pid, s.export_dialog, "Edit", QString(), m_cfg.export_path, "export.path");
    if (m_cfg.export_ok_button)
        sim_button(m_pid, s.export_dialog, QStringLiteral("确  定"), "export.ok", [this] { export_confirmed(); });
    HWND dlg = s.export_dialog;
    sim_button(m_pid, s.export_dialog, QStringLiteral("取  消"), "export.cancel", [dlg] { desktop().destroy_window(dlg); });
}

void SimTdx::export_confirmed()
{
    State &s = *m_state;
    if (!desktop().exists(s.export_dialog))
        return;
    desktop().destroy_window(s.export_dialog);
    // Counted before the write, so an export whose file cannot be opened still counts, though no
    // editor window follows.
    ++s.exports;
    QFileInfo info(m_cfg.export_path);
    // Writes when nothing is found at the path or a plain file is there, which is truncated. A
    // directory or an empty path skips the write, yet the editor window still opens.
    if (!m_cfg.export_path.isEmpty() && (!info.exists() || (info.isFile() && !info.isSymLink()))) {
        QFile file(m_cfg.export_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(m_cfg.export_text);
    }
    // Cuts after the last slash: /tmp/zjgf1214.txt gives the title "zjgf1214.txt - 记事本". Without a
    // slash lastIndexOf returns -1 and the whole path is kept.
    const QString name = m_cfg.export_path.mid(m_cfg.export_path.lastIndexOf('/') + 1);
    sim_window(m_editor_pid, nullptr, "Notepad", name + QStringLiteral(" - 记事本"), "notepad");
}
