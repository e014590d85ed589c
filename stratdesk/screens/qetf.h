// The fund list page: today's 4KA signals of the funds (market keys beginning with "3"),
// narrowed to all funds, ETFs, LOFs or graded funds by four exclusive check boxes, and one
// fund's 4KA history with its stage texts. It owns no thread: the 4KA page's threads fetch for
// it (while the 4KA view or this page's view is on screen) and the 4KA page's refreshes drive
// its own, through the connections its creator makes.
#pragma once
#include "list_page.h"

#include <QPair>
#include <QPointer>
#include <QSet>

class QCheckBox;
class Q4ka;

// Which funds a today fill lists: 0 all, else the fund kind of jijin.dat (1 ETF, 2 LOF,
// 3 graded).
int etf_mode(bool etf, bool lof, bool graded);

class QEtf : public ListPage {
    Q_OBJECT
public:
    // ka4: the 4KA page whose threads serve this page (may be null in a preview).
    explicit QEtf(Q4ka *ka4, QWidget *parent = nullptr);
    ~QEtf() override;

    static const ListPageSpec &listSpec();

    // Asks the 4KA history thread for the fund's history (its market key), empties the
    // history table and shows the history tab.
    void showHistory(const QString &key) override;
    int mode() const;
    // The history fill of the history tab: the fund's days with their stage texts, the KA
    // columns sized to their texts, the flag and price columns hidden.
    void ReadData_list2(QTableView *view, ListTableModel *model);

    QString historyCode;  // market key of the fund whose history is shown
    QCheckBox *box1 = nullptr;  // "全部显示"
    QCheckBox *box2 = nullptr;  // "ETF基金"
    QCheckBox *box3 = nullptr;  // "LOF基金"
    QCheckBox *box4 = nullptr;  // "分级基金"

public slots:
    void onUpdateView() override;
    void onUpdateView_HIS() override;
    void tabcurrentChanged(int index) override;
    void onStateChanged1(int);
    void onStateChanged2(int);
    void onStateChanged3(int);
    void onStateChanged4(int);
    void test();

protected:
    void buildWidgets() override;
    void todayRow(ListRows &rows, const char *record) override;
    void historyRow(ListRows &rows, const char *blob, int day) override;
    bool acceptRecord(const QByteArray &code, const char *record) const override;
    QString historyKey() const override { return historyCode; }
    void fillToday(QTableView *view, ListTableModel *model) override;

private:
    void boxChanged(QCheckBox *box);
    void ReadCheckBoxes();
    void SaveCheckBoxes() const;

    QPointer<Q4ka> m_ka4;
    int m_fillMode = 0;
    QSet<QPair<int32_t, int32_t>> m_funds;  // (code, kind) of jijin.dat, for the fill under way
};
